#include "ui_geometry.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect_transform.h"

namespace vk::engine {

const RectTransform* ParentRectOf(const SceneObject& object) {
  for (const SceneObject* p = object.Parent(); p; p = p->Parent())
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

UiFrame RootCanvasFrame(const RectTransform* rect, const Canvas& canvas, Vec2 screen) {
  Rect area{0, 0, screen.x, screen.y};
  if (canvas.renderMode == CanvasRenderMode::ScreenSpaceCamera)
    if (const Camera* cam = canvas.GetCamera()) {
      Rect px = cam->PixelRect();
      // Flips the camera's rectangle to y upward: on a 600 pixel high screen, y 0 with height 300
      // becomes y 300, the upper half.
      area = {px.x, screen.y - px.y - px.height, px.width, px.height};
    }
  float s = 1;
  if (auto* scaler = canvas.Owner().GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
    s = scaler->ComputeScaleFactor({area.width, area.height});
  Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
  // Dividing by the scale keeps local size times scale equal to the pixel area: 1920 pixels at
  // scale 2 give 960 local units.
  Vec2 size{area.width / s, area.height / s};
  UiFrame f;
  f.scale = {s, s};
  f.origin = {area.x + area.width * pivot.x, area.y + area.height * pivot.y};
  f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return f;
}

UiFrame ChildFrame(const RectTransform& rt, const UiFrame& parent) {
  const Rect& pr = parent.local;
  Vec2 aMin{pr.x + rt.anchorMin.x * pr.width, pr.y + rt.anchorMin.y * pr.height};
  Vec2 aMax{pr.x + rt.anchorMax.x * pr.width, pr.y + rt.anchorMax.y * pr.height};
  Vec2 span = aMax - aMin;
  // sizeDelta is added to the span between the anchors. With a parent 100 wide, anchors at 0 and 1
  // and a sizeDelta of -20, the width is 80; with both anchors equal, sizeDelta is the width
  // itself.
  Vec2 size = span + rt.sizeDelta;
  Vec2 pivotPos{aMin.x + span.x * rt.pivot.x + rt.anchoredPosition.x,
                aMin.y + span.y * rt.pivot.y + rt.anchoredPosition.y};
  Vec3 ls = rt.Owner().GetTransform().LocalScale();
  UiFrame f;
  f.origin = {parent.origin.x + parent.scale.x * pivotPos.x, parent.origin.y + parent.scale.y * pivotPos.y};
  f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
  f.local = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
  return f;
}

UiFrame FrameOf(const RectTransform& rt, Vec2 screen) {
  if (auto* canvas = rt.Owner().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
    return RootCanvasFrame(&rt, *canvas, screen);
  const RectTransform* parent = ParentRectOf(rt.Owner());
  // With no ancestor rectangle, the default frame applies: origin 0, scale 1 and an empty parent
  // rectangle, so anchors have no effect.
  if (!parent) return ChildFrame(rt, UiFrame{});
  return ChildFrame(rt, FrameOf(*parent, screen));
}

Rect ToScreenRect(const UiFrame& f, float screenHeight) {
  float x0 = f.origin.x + f.scale.x * f.local.x;
  float x1 = f.origin.x + f.scale.x * (f.local.x + f.local.width);
  float y0 = f.origin.y + f.scale.y * f.local.y;
  float y1 = f.origin.y + f.scale.y * (f.local.y + f.local.height);
  // A negative scale swaps the edges, so they are put in order again before the size is taken.
  float left = std::min(x0, x1), right = std::max(x0, x1);
  float bottom = std::min(y0, y1), top = std::max(y0, y1);
  return {left, screenHeight - top, right - left, top - bottom};
}

}  // namespace vk::engine
