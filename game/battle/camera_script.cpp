#include "battle/camera_script.h"

#include <string>

#include "battle/battle_event_data.h"
#include "battle/game_base.h"
#include "battle/game_service.h"
#include "engine/layers.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"


namespace Vaskel {

using vk::engine::Camera;
using vk::engine::CameraClearFlags;

namespace {
// Far below every battle object, so the two cameras never see each other's things.
constexpr vk::engine::Vec3 kBgPosition{0, -5000, 0};
// Pictures are 1920 x 1080 at 100 pixels a unit: a half height of 5.4 fills a 16:9
// screen; the picture is drawn a little larger so that wider screens are covered too.
constexpr float kBgHalfHeight = 5.4f;
constexpr float kPictureScale = 1.25f;

std::string LayerAndDepth(const char* what, const Camera* cam) {
  std::string line = std::string(what) + "的Layer层是";
  line += cam ? std::to_string(cam->Owner().Layer()) : std::string("?");
  line += "Depth是";
  line += cam ? std::to_string(static_cast<int>(cam->depth)) : std::string("?");
  return line;
}
}  // namespace

CameraScript* CameraScript::Main() {
  Camera* main = GameEntry::MainCamera();
  if (!main) return nullptr;
  if (auto* script = main->Owner().GetComponent<CameraScript>()) return script;
  return main->Owner().AddComponent<CameraScript>();
}

Camera* CameraScript::selfCamera() const { return Owner().GetComponent<Camera>(); }

void CameraScript::Awake() {
  // The battle's reset and the settlement switch the background through the mode
  // base, which knows no camera; the main camera's script answers for it.
  if (Owner().CompareTag("MainCamera"))
    GameBase::ShowBattleBg = [](bool isShow) {
      if (auto* script = CameraScript::Main())
        script->ShowBattleBg(isShow, GameService::Instance().GameMode == GameMode::StackMode);
    };
  if (auto* existing = Owner().FindChild(BgCameraName))
    bgCamera_.Reset(existing);
  else
    BuildBgCamera();
  KeepCamerasApart();
}

void CameraScript::KeepCamerasApart() {
  // The background camera draws its picture alone, on a layer of its own; seeing the
  // world too, it would lay a second, flat copy of the roads over the race.
  auto* bg = bgCamera_.Get();
  if (!bg) return;
  const int pictureLayer = vk::engine::LayerTable::NameToLayer(BgLayerName);
  if (pictureLayer < 0) return;
  bg->SetLayerRecursively(pictureLayer);
  if (auto* cam = bg->GetComponent<Camera>()) cam->cullingMask = vk::engine::LayerBit(pictureLayer);
  if (auto* main = selfCamera()) main->cullingMask &= ~vk::engine::LayerBit(pictureLayer);
}

void CameraScript::BuildBgCamera() {
  auto& scene = Owner().GetScene();
  // Not a child of the main camera: the background must not swing with the follow.
  auto* bg = scene.CreateObject(BgCameraName);
  bg->GetTransform().SetPosition(kBgPosition);
  auto* cam = bg->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = kBgHalfHeight;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 20;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = vk::engine::Color::FromHex("#8FD3FF");
  cam->depth = BgDepth;
  auto* canvas = scene.CreateObject("Canvas", bg);
  auto* image = scene.CreateObject("Image", canvas);
  image->GetTransform().SetLocalPosition({0, 0, 10});
  image->GetTransform().SetLocalScale({kPictureScale, kPictureScale, 1});
  image->AddComponent<vk::engine::SpriteRenderer>()->color = vk::engine::Color{1, 1, 1, 1};
  bgCamera_.Reset(bg);
}

vk::engine::SpriteRenderer* CameraScript::Picture() const {
  auto* bg = bgCamera_.Get();
  if (!bg) return nullptr;
  auto* picture = bg->FindChild(PicturePath);
  return picture ? picture->GetComponent<vk::engine::SpriteRenderer>() : nullptr;
}

std::string CameraScript::CurrentPicture() const {
  auto* picture = Picture();
  return picture ? picture->sprite : std::string();
}

void CameraScript::Start() {
  auto* bg = bgCamera_.Get();
  GMDebug::Log(LayerAndDepth("BgCamera", bg ? bg->GetComponent<Camera>() : nullptr));
  GMDebug::Log(LayerAndDepth("MainCamera", selfCamera()));
  // This runs before the registry is filled; the interface camera sits at its fixed path.
  Camera* ui = GameEntry::UICamera();
  if (!ui)
    if (auto* object = Owner().GetScene().Find(GameEntry::kUICameraPath)) ui = object->GetComponent<Camera>();
  GMDebug::Log(LayerAndDepth("UICamera", ui));
  if (bg) bg->SetActive(false);
}

void CameraScript::ShowBattleBg(bool isShow, bool stackMode) {
  auto* self = selfCamera();
  auto* bg = bgCamera_.Get();
  if (isShow && stackMode) {
    if (self) self->clearFlags = CameraClearFlags::Skybox;
    if (bg) bg->SetActive(false);
    return;
  }
  if (self) self->clearFlags = CameraClearFlags::Depth;
  if (!isShow) {
    if (bg) bg->SetActive(false);
    return;
  }
  if (bg) bg->SetActive(true);
  if (auto* picture = Picture())
    picture->sprite = PicturePrefix + std::to_string(vk::engine::Random::Range(1, 3));
}

}  // namespace Vaskel
