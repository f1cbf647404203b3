/*
 * Resolves a canvas's camera, tells root canvases from nested ones and computes the UI scale for a
 * screen size.
 */
#include "engine/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/scene_object.h"

namespace vk::engine {

void Canvas::SetCamera(Camera* camera) {
  camera_.Reset(camera);
  cameraPath_.clear();
}

// A path set earlier is looked up on the first call and then dropped, found or not.
Camera* Canvas::GetCamera() const {
  if (!cameraPath_.empty()) {
    if (SceneObject* o = GetScene().Find(cameraPath_)) camera_.Reset(o->GetComponent<Camera>());
    cameraPath_.clear();
  }
  return dynamic_cast<Camera*>(camera_.Get());
}

bool Canvas::IsRootCanvas() const {
  // Disabled canvases above do not count.
  for (const SceneObject* p = Owner().Parent(); p; p = p->Parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->Enabled()) return false;
  return true;
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending the logarithms keeps the result symmetric: halving width and doubling
  // height with a match of 0.5 leaves the scale at 1.
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // For a 1920x1080 reference on a 3840x1080 screen, logW is 1 and logH is 0; match 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

}  // namespace vk::engine
