#pragma once
#include "engine/pointer_events.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"

namespace vk::engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value within [minValue, maxValue], rounded when wholeNumbers. The fill rect's
// far anchor follows the normalised value, so the front end draws the bar from the
// ordinary layout; a finger pressed or dragged on the slider sets the value.
//
// Template properties: those of Selectable, minValue, maxValue, value, wholeNumbers,
// direction ("LeftToRight" | "RightToLeft" | "BottomToTop" | "TopToBottom"), fillRect
// and handleRect (paths below the slider).
class Slider : public Selectable, public DragHandler {
 public:
  const char* TypeName() const override { return "Slider"; }
  UiEvent<float> onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  float Value() const { return value_; }
  float NormalizedValue() const;
  // Both re-clamp the value; a swapped range is put in order.
  void SetRange(float minValue, float maxValue);
  void SetWholeNumbers(bool whole);
  // Clamped (and rounded); onValueChanged fires only when the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetNormalizedValue(float t);

  void SetFillRect(RectTransform* rect) { fill_.Reset(rect); ApplyVisuals(); }
  void SetFillRectPath(std::string path) { fillPath_ = std::move(path); }
  void SetHandleRect(RectTransform* rect) { handle_.Reset(rect); ApplyVisuals(); }
  void SetHandleRectPath(std::string path) { handlePath_ = std::move(path); }
  RectTransform* FillRect();
  RectTransform* HandleRect();

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 protected:
  void Start() override { ApplyVisuals(); }

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 screenPoint);
  void ApplyVisuals();

  float minValue_ = 0, maxValue_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Ref<RectTransform> fill_, handle_;
  std::string fillPath_, handlePath_;
};

}  // namespace vk::engine
