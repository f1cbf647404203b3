/*
 * Gives a rectangle's offsets, size and screen position from its anchors, pivot and sizeDelta.
 * Nothing is cached: each geometry query works out the frame again through FrameOf, so changed
 * fields take effect at once, at the cost of a walk up the parents.
 */
#include "engine/ui_rect_transform.h"

#include "engine/screen.h"
#include "ui_geometry.h"

namespace vk::engine {

namespace {
Vec2 ScreenSize(const Component& c) { return c.GetEngine().Service<Screen>().Size(); }
}  // namespace

Vec2 RectTransform::OffsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower left corner and keeps the upper right in place. With pivot 0.5, raising the
// minimum by 10 shrinks sizeDelta by 10 and shifts the position by 5, so OffsetMax is unchanged.
void RectTransform::SetOffsetMin(Vec2 value) {
  Vec2 d = value - OffsetMin();
  sizeDelta = sizeDelta - d;
  anchoredPosition = {anchoredPosition.x + d.x * (1 - pivot.x), anchoredPosition.y + d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 value) {
  Vec2 d = value - OffsetMax();
  sizeDelta = sizeDelta + d;
  anchoredPosition = {anchoredPosition.x + d.x * pivot.x, anchoredPosition.y + d.y * pivot.y};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

Rect RectTransform::GetRect() const { return FrameOf(*this, ScreenSize(*this)).local; }

Vec2 RectTransform::Size() const {
  Rect r = GetRect();
  return {r.width, r.height};
}

Rect RectTransform::GetScreenRect() const {
  Vec2 screen = ScreenSize(*this);
  return ToScreenRect(FrameOf(*this, screen), screen.y);
}

Vec2 RectTransform::PixelScale() const { return FrameOf(*this, ScreenSize(*this)).scale; }

Vec2 RectTransform::ScreenToLocalPoint(Vec2 p) const {
  Vec2 screen = ScreenSize(*this);
  UiFrame f = FrameOf(*this, screen);
  float yUp = screen.y - p.y;
  // A scale of 0 can't be inverted, so 1 stands in to avoid dividing by zero.
  float sx = f.scale.x != 0 ? f.scale.x : 1, sy = f.scale.y != 0 ? f.scale.y : 1;
  return {(p.x - f.origin.x) / sx, (yUp - f.origin.y) / sy};
}

}  // namespace vk::engine
