#include "sdl/camera_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/transform.h"

namespace vk::frontend {

using engine::Camera;
using engine::kDeg2Rad;
using engine::Rect;
using engine::Transform;
using engine::Vec3;

CameraView ViewOf(const Camera& cam) {
  const Rect px = cam.PixelRect();
  const float vw = std::max(px.width, 1.0f), vh = std::max(px.height, 1.0f);
  const Transform& ct = cam.Owner().GetTransform();
  const Mat4 view = ViewMatrix(ct.Position(), ct.Rotation());
  const float aspect = vw / vh;
  const Mat4 proj = cam.orthographic
                        ? Orthographic(-cam.orthographicSize * aspect, cam.orthographicSize * aspect, -cam.orthographicSize,
                                       cam.orthographicSize, cam.nearClipPlane, cam.farClipPlane)
                        : Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, cam.farClipPlane);
  CameraView v;
  v.viewProj = proj * view;
  // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
  v.pixelsPerUnit = cam.orthographic ? vh / (2 * std::max(cam.orthographicSize, 1e-4f))
                                     : vh / (2 * std::tan(cam.fieldOfView * kDeg2Rad / 2));
  return v;
}

Rect ScreenBoxBounds(const Camera& cam, const CameraView& v, const Mat4& model, Vec3 half) {
  const Rect px = cam.PixelRect();
  const Mat4 m = v.viewProj * model;
  // Behind this the camera sees nothing (its near plane is further); what reaches past
  // it is cut there.
  const float nearW = std::max(cam.nearClipPlane, 1e-3f) * 0.5f;
  struct Clip {
    float x, y, w;
  };
  Clip c[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 p{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    c[i] = {m.At(0, 0) * p.x + m.At(0, 1) * p.y + m.At(0, 2) * p.z + m.At(0, 3),
            m.At(1, 0) * p.x + m.At(1, 1) * p.y + m.At(1, 2) * p.z + m.At(1, 3),
            cam.orthographic ? 1.0f : m.At(3, 0) * p.x + m.At(3, 1) * p.y + m.At(3, 2) * p.z + m.At(3, 3)};
  }
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  auto add = [&](const Clip& q) {
    const float sx = px.x + (q.x / q.w * 0.5f + 0.5f) * px.width;
    const float sy = px.y + (0.5f - q.y / q.w * 0.5f) * px.height;
    x0 = any ? std::min(x0, sx) : sx;
    x1 = any ? std::max(x1, sx) : sx;
    y0 = any ? std::min(y0, sy) : sy;
    y1 = any ? std::max(y1, sy) : sy;
    any = true;
  };
  for (const Clip& q : c)
    if (q.w > nearW) add(q);
  // Where an edge crosses the cut, the box's visible part has a corner.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4}) {
      const int j = i ^ bit;
      if (j < i || (c[i].w > nearW) == (c[j].w > nearW)) continue;
      const float t = (c[i].w - nearW) / (c[i].w - c[j].w);
      add({c[i].x + t * (c[j].x - c[i].x), c[i].y + t * (c[j].y - c[i].y), nearW});
    }
  if (!any) return {};
  return engine::Intersect({x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4}, px);
}

Rect ScreenBounds(const Camera& cam, const CameraView& v, Vec3 centre, float radius) {
  const Rect px = cam.PixelRect();
  const Mat4& m = v.viewProj;
  const float x = m.At(0, 0) * centre.x + m.At(0, 1) * centre.y + m.At(0, 2) * centre.z + m.At(0, 3);
  const float y = m.At(1, 0) * centre.x + m.At(1, 1) * centre.y + m.At(1, 2) * centre.z + m.At(1, 3);
  const float cw = m.At(3, 0) * centre.x + m.At(3, 1) * centre.y + m.At(3, 2) * centre.z + m.At(3, 3);
  // Reaching the camera's plane, it may cover anything.
  const float depth = cam.orthographic ? 1.0f : cw - radius;
  if (depth <= std::max(cam.nearClipPlane, 1e-3f) * 0.5f) return px;
  const float w = cam.orthographic ? 1.0f : cw;
  const float r = radius * v.pixelsPerUnit / depth + 2;
  const float sx = px.x + (x / w * 0.5f + 0.5f) * px.width;
  const float sy = px.y + (0.5f - y / w * 0.5f) * px.height;
  return engine::Intersect({sx - r, sy - r, 2 * r, 2 * r}, px);
}

}  // namespace vk::frontend
