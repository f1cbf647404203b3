#pragma once
#include "engine/component.h"
#include "engine/pointer_events.h"
#include "engine/scene.h"
#include "engine/ui_event.h"
#include "engine/ui_rect_transform.h"

namespace vk::engine {

// Moves its content rectangle inside a viewport by dragging. The content stays within
// its bounds (no elastic overshoot, no inertia: every run scrolls the same).
// onValueChanged fires in LateUpdate of every frame in which the content moved, by
// drag or by code, with the normalised position.
//
// Template properties: content and viewport (paths below the scroll view; viewport
// defaults to the scroll view itself), horizontal, vertical, clipping (viewport clips
// what lies outside it; default true).
class ScrollRect : public Component, public DragHandler, public PointerDownHandler {
 public:
  const char* TypeName() const override { return "ScrollRect"; }
  bool horizontal = false;
  bool vertical = true;
  bool clipping = true;
  UiEvent<Vec2> onValueChanged;

  RectTransform* Content();
  RectTransform* Viewport();
  void SetContent(RectTransform* content) { content_.Reset(content); }
  void SetContentPath(std::string path) { contentPath_ = std::move(path); }
  void SetViewport(RectTransform* viewport) { viewport_.Reset(viewport); }
  void SetViewportPath(std::string path) { viewportPath_ = std::move(path); }

  // 0..1 per axis: x 0 = left edge shown, y 0 = bottom shown, y 1 = top shown. An axis
  // whose content fits the viewport answers 0.
  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }

  void OnPointerDown(const PointerEventData&) override {}
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 protected:
  void LateUpdate() override;

 private:
  // Content and viewport rectangles in the content's parent space.
  bool Bounds(Rect& contentRect, Rect& viewRect);
  Ref<RectTransform> content_, viewport_;
  std::string contentPath_, viewportPath_;
  Vec2 lastPosition_{};
  bool seen_ = false;
};

}  // namespace vk::engine
