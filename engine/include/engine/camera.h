#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render_texture.h"

namespace vk::engine {

class Scene;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view of the world from its object's pose, looking along the object's forward
// (+z) with +y up. The viewport rect is normalised with (0, 0) at the bottom-left of
// the screen, as authored; screen points are pixels, top-left origin, y downward, and
// their z is the distance along the camera's forward axis.
//
// Template properties: orthographic (bool), fieldOfView (vertical degrees),
// orthographicSize (half height in world units), nearClipPlane, farClipPlane,
// clearFlags ("Skybox" | "SolidColor" | "Depth" | "Nothing"), backgroundColor (hex),
// rect ([x, y, w, h]), depth (float), cullingMask (int bits, or a list of layer names).
class Camera : public Component {
 public:
  const char* TypeName() const override { return "Camera"; }
  bool orthographic = false;
  float fieldOfView = 60;
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
  Rect rect{0, 0, 1, 1};
  float depth = 0;
  uint32_t cullingMask = 0xFFFFFFFFu;
  // When set, the camera draws into this texture instead of the screen, and its
  // viewport and screen points are the texture's pixels.
  std::shared_ptr<RenderTexture> targetTexture;

  // The viewport in screen pixels (y down), from the Screen service.
  Rect PixelRect() const;
  float Aspect() const;
  bool SeesLayer(int layer) const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  // The enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* Main(Scene& scene);
  // Every enabled camera on an active object, lowest depth first (the drawing order);
  // equal depths keep hierarchy order.
  static std::vector<Camera*> AllCameras(Scene& scene);
  // The cameras of AllCameras that draw on the screen, and those that draw into a texture.
  static std::vector<Camera*> ScreenCameras(Scene& scene);
  static std::vector<Camera*> TextureCameras(Scene& scene);

 private:
  Vec3 ToView(Vec3 world) const;
  Vec3 FromView(Vec3 view) const;
};

}  // namespace vk::engine
