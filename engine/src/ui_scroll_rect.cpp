#include "engine/ui_scroll_rect.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "ui_geometry.h"

namespace vk::engine {

RectTransform* ScrollRect::Content() {
  if (!contentPath_.empty()) {
    if (SceneObject* o = Owner().FindChild(contentPath_)) content_.Reset(o->GetComponent<RectTransform>());
    contentPath_.clear();
  }
  return content_.Get();
}

RectTransform* ScrollRect::Viewport() {
  if (!viewportPath_.empty()) {
    if (SceneObject* o = Owner().FindChild(viewportPath_)) viewport_.Reset(o->GetComponent<RectTransform>());
    viewportPath_.clear();
  }
  if (RectTransform* v = viewport_.Get()) return v;
  return Owner().GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& contentRect, Rect& viewRect) {
  RectTransform* content = Content();
  RectTransform* view = Viewport();
  if (!content || !view) return false;
  // Both in screen pixels (y down); content moves by anchoredPosition, converted with
  // the content's pixel scale.
  contentRect = content->GetScreenRect();
  viewRect = view->GetScreenRect();
  return true;
}

Vec2 ScrollRect::NormalizedPosition() {
  Rect c, v;
  if (!Bounds(c, v)) return {};
  Vec2 out{};
  if (c.width > v.width) out.x = std::clamp((v.x - c.x) / (c.width - v.width), 0.0f, 1.0f);
  // y down on screen: the top shown (content top at viewport top) is 1.
  if (c.height > v.height) out.y = std::clamp(1 - (v.y - c.y) / (c.height - v.height), 0.0f, 1.0f);
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Rect c, v;
  if (!Bounds(c, v)) return;
  RectTransform* content = Content();
  Vec2 scale = content->PixelScale();
  if (scale.x == 0 || scale.y == 0) return;
  if (c.width > v.width) {
    float targetX = v.x - std::clamp(position.x, 0.0f, 1.0f) * (c.width - v.width);
    content->anchoredPosition.x += (targetX - c.x) / scale.x;
  }
  if (c.height > v.height) {
    float targetY = v.y - (1 - std::clamp(position.y, 0.0f, 1.0f)) * (c.height - v.height);
    content->anchoredPosition.y -= (targetY - c.y) / scale.y;
  }
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {}

void ScrollRect::OnDrag(const PointerEventData& data) {
  RectTransform* content = Content();
  Rect c, v;
  if (!content || !Bounds(c, v)) return;
  Vec2 scale = content->PixelScale();
  if (scale.x == 0 || scale.y == 0) return;
  float dx = horizontal ? data.delta.x : 0;
  float dy = vertical ? data.delta.y : 0;
  // Keep the content covering the viewport: its left edge between (view right -
  // width) and view left; a content smaller than the view stays put on that axis.
  if (horizontal) {
    float minX = c.width > v.width ? v.x + v.width - c.width : c.x;
    float maxX = c.width > v.width ? v.x : c.x;
    dx = std::clamp(c.x + dx, minX, maxX) - c.x;
  }
  if (vertical) {
    float minY = c.height > v.height ? v.y + v.height - c.height : c.y;
    float maxY = c.height > v.height ? v.y : c.y;
    dy = std::clamp(c.y + dy, minY, maxY) - c.y;
  }
  content->anchoredPosition.x += dx / scale.x;
  content->anchoredPosition.y -= dy / scale.y;  // screen y down, canvas y up
}

void ScrollRect::LateUpdate() {
  RectTransform* content = Content();
  if (!content) return;
  if (seen_ && content->anchoredPosition == lastPosition_) return;
  bool first = !seen_;
  seen_ = true;
  lastPosition_ = content->anchoredPosition;
  if (!first) onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace vk::engine
