#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/layers.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace vk::engine {

Rect Camera::PixelRect() const {
  Vec2 screen = targetTexture ? Vec2{static_cast<float>(targetTexture->Width()), static_cast<float>(targetTexture->Height())}
                              : GetEngine().Service<Screen>().Size();
  // A viewport reaching past the screen (as a shake offsets it) is cut to the screen.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  float y0 = std::clamp(rect.y, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * screen.x, screen.y - y1 * screen.y, (x1 - x0) * screen.x, (y1 - y0) * screen.y};
}

float Camera::Aspect() const {
  Rect px = PixelRect();
  return px.height > 0 ? px.width / px.height : 1;
}

bool Camera::SeesLayer(int layer) const { return (cullingMask & LayerBit(layer)) != 0; }

// Undoes position and rotation alone; the owner's scale does not affect the view.
Vec3 Camera::ToView(Vec3 world) const {
  const Transform& t = Owner().GetTransform();
  return t.Rotation().Inverse() * (world - t.Position());
}

Vec3 Camera::FromView(Vec3 view) const {
  const Transform& t = Owner().GetTransform();
  return t.Position() + t.Rotation() * view;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 v = ToView(world);
  float aspect = Aspect();
  float ndcX, ndcY;
  if (orthographic) {
    float size = orthographicSize != 0 ? orthographicSize : 1;
    ndcX = v.x / (size * aspect);
    ndcY = v.y / size;
  } else {
    // tanHalf is half the visible height at depth 1. With a field of view of 90 it is 1, so y = 5
    // at depth 10 gives ndcY 0.5 and viewport y 0.75.
    float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // A point in the camera's own plane has no projection; keep it finite.
    float z = std::fabs(v.z) < 1e-6f ? 1e-6f : v.z;
    ndcX = v.x / (z * tanHalf * aspect);
    ndcY = v.y / (z * tanHalf);
  }
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 vp = WorldToViewportPoint(world);
  Rect px = PixelRect();
  return {px.x + vp.x * px.width, px.y + (1 - vp.y) * px.height, vp.z};
}

// screen.z is the depth along the view axis, not the distance along the ray through the pixel.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Rect px = PixelRect();
  // Keeps the divisions below finite when the viewport is empty.
  float w = px.width > 0 ? px.width : 1, h = px.height > 0 ? px.height : 1;
  float ndcX = (screen.x - px.x) / w * 2 - 1;
  float ndcY = (1 - (screen.y - px.y) / h) * 2 - 1;
  float aspect = Aspect();
  Vec3 view;
  if (orthographic) {
    view = {ndcX * orthographicSize * aspect, ndcY * orthographicSize, screen.z};
  } else {
    float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    view = {ndcX * screen.z * tanHalf * aspect, ndcY * screen.z * tanHalf, screen.z};
  }
  return FromView(view);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic)
    ray.direction = Owner().GetTransform().Forward();
  else
    ray.direction = Normalize(ScreenToWorldPoint({screen.x, screen.y, 1}) - Owner().GetTransform().Position());
  return ray;
}

Camera* Camera::Main(Scene& scene) {
  for (SceneObject* o : scene.FindAllWithTag("MainCamera"))
    if (auto* cam = o->GetComponent<Camera>(); cam && cam->Enabled()) return cam;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras(Scene& scene) {
  std::vector<Camera*> out;
  scene.ForEachObject([&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    for (auto& c : o.Components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->Enabled()) out.push_back(cam);
  });
  // Lower depth comes first; equal depths keep the order in which the scene visits them.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

std::vector<Camera*> Camera::ScreenCameras(Scene& scene) {
  auto all = AllCameras(scene);
  std::erase_if(all, [](const Camera* c) { return c->targetTexture != nullptr; });
  return all;
}

std::vector<Camera*> Camera::TextureCameras(Scene& scene) {
  auto all = AllCameras(scene);
  std::erase_if(all, [](const Camera* c) { return c->targetTexture == nullptr; });
  return all;
}

}  // namespace vk::engine
