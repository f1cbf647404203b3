#include "headless/texture_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/camera.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/world_shapes.h"

namespace vk::frontend {

using namespace vk::engine;

namespace {

// Half the extent of each unit shape along x, y, z.
Vec3 HalfExtent(MeshShapeKind kind) {
  switch (kind) {
    case MeshShapeKind::Capsule:
    case MeshShapeKind::Cylinder: return {0.5f, 1.0f, 0.5f};
    case MeshShapeKind::Plane: return {5.0f, 0.0f, 5.0f};
    case MeshShapeKind::Quad: return {0.5f, 0.5f, 0.0f};
    case MeshShapeKind::Box:
    case MeshShapeKind::Sphere: break;
  }
  return {0.5f, 0.5f, 0.5f};
}

struct Splat {
  float depth;
  int x0, y0, x1, y1;
  Color color;
};

}  // namespace

void PaintCameraView(Scene& scene, const Camera& camera, RenderTexture& target) {
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: {
      Color c = camera.backgroundColor;
      c.a = 1;
      target.Fill(c);
      break;
    }
    case CameraClearFlags::SolidColor: target.Fill(camera.backgroundColor); break;
    case CameraClearFlags::Depth:
    case CameraClearFlags::Nothing: break;
  }
  std::vector<Splat> splats;
  scene.ForEachObject([&](SceneObject& o) {
    if (!o.ActiveInHierarchy() || !camera.SeesLayer(o.Layer())) return;
    auto* shape = o.GetComponent<MeshShape>();
    if (!shape || !shape->Enabled()) return;
    const Transform& t = o.GetTransform();
    const Vec3 half = HalfExtent(shape->shape);
    const Vec3 scale = t.LossyScale();
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX, depth = 0;
    int inFront = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{(corner & 1 ? 1.f : -1.f) * half.x * scale.x, (corner & 2 ? 1.f : -1.f) * half.y * scale.y,
                       (corner & 4 ? 1.f : -1.f) * half.z * scale.z};
      const Vec3 screen = camera.WorldToScreenPoint(t.Position() + t.Rotation() * local);
      if (screen.z < camera.nearClipPlane || screen.z > camera.farClipPlane) continue;
      ++inFront;
      minX = std::min(minX, screen.x);
      maxX = std::max(maxX, screen.x);
      minY = std::min(minY, screen.y);
      maxY = std::max(maxY, screen.y);
      depth += screen.z;
    }
    if (inFront == 0) return;
    splats.push_back({depth / static_cast<float>(inFront), static_cast<int>(std::floor(minX)),
                      static_cast<int>(std::floor(minY)), static_cast<int>(std::ceil(maxX)),
                      static_cast<int>(std::ceil(maxY)), shape->color});
  });
  std::stable_sort(splats.begin(), splats.end(), [](const Splat& a, const Splat& b) { return a.depth > b.depth; });
  for (const Splat& s : splats) {
    Color c = s.color;
    c.a = 1;
    target.FillRect(s.x0, s.y0, std::max(s.x1, s.x0 + 1), std::max(s.y1, s.y0 + 1), c);
  }
}

void PaintTextureCameras(Scene& scene) {
  for (Camera* camera : Camera::TextureCameras(scene))
    if (camera->targetTexture) PaintCameraView(scene, *camera, *camera->targetTexture);
}

}  // namespace vk::frontend
