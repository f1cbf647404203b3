#pragma once
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/scene.h"
#include "engine/world_shapes.h"

namespace Vaskel {

// The battle background behind the world: a camera of its own, drawn before the main
// camera, whose child "Canvas/Image" shows one of the battle pictures.
//
// The background stands far below the world so that the main camera never sees it
// and the background camera sees nothing else; no layer has to be reserved for it.
//
// Template: "CameraScript" (no properties); it builds its background camera when the
// scene has none under the main camera.
class CameraScript : public vk::engine::Component {
 public:
  static constexpr const char* BgCameraName = "BgCamera";
  static constexpr const char* BgLayerName = "2D";
  static constexpr const char* PicturePath = "Canvas/Image";
  static constexpr const char* PicturePrefix = "Common/bg_00";
  static constexpr float BgDepth = -10;

  const char* TypeName() const override { return "CameraScript"; }

  // The script of the registry's main camera, added to it the first time it is asked
  // for; nullptr when there is no main camera.
  static CameraScript* Main();

  // The stack mode shows its own sky instead of a picture.
  void ShowBattleBg(bool isShow, bool stackMode);

  vk::engine::SceneObject* BgCamera() const { return bgCamera_.Get(); }
  vk::engine::Camera* selfCamera() const;
  // The picture shown, "" before any.
  std::string CurrentPicture() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void BuildBgCamera();
  void KeepCamerasApart();
  vk::engine::SpriteRenderer* Picture() const;
  vk::engine::ObjectRef bgCamera_;
};

}  // namespace Vaskel
