#pragma once
#include "engine/camera.h"
#include "engine/math.h"
#include "sdl/gl_math.h"

namespace vk::frontend {

// How a camera maps the world onto its pixels this frame.
struct CameraView {
  Mat4 viewProj;
  float pixelsPerUnit = 1;  // at distance 1 (perspective) or anywhere (orthographic)
};
CameraView ViewOf(const engine::Camera& cam);

// The screen pixels a sphere can cover, within the camera's rectangle.
engine::Rect ScreenBounds(const engine::Camera& cam, const CameraView& view, engine::Vec3 centre, float radius);
// The screen pixels a box (the unit box scaled by `half` on each side, then placed by
// `model`) can cover, within the camera's rectangle; the part behind the camera is cut
// away, so a ground reaching under it still ends at its horizon. Empty when it is
// wholly behind.
engine::Rect ScreenBoxBounds(const engine::Camera& cam, const CameraView& view, const Mat4& model, engine::Vec3 half);

}  // namespace vk::frontend
