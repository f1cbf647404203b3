/*
 * Keeps a slider's value within its range and mirrors it in the anchors of the fill and handle.
 * Setters, range changes and pointer input all end in Set, which clamps, stores, redraws and then
 * notifies. Pointer positions become a 0..1 fraction along the slider's direction before they
 * reach it.
 */
#include "engine/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace vk::engine {

float Slider::Clamp(float v) const {
  // NaN would pass through std::clamp, since its comparisons are all false.
  if (std::isnan(v)) v = minValue_;
  v = std::clamp(v, minValue_, maxValue_);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetRange(float minValue, float maxValue) {
  if (minValue > maxValue) std::swap(minValue, maxValue);
  minValue_ = minValue;
  maxValue_ = maxValue;
  // Fits the old value to the new range: 8 in 0..10 becomes 5 in 0..5 and listeners are told.
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue_ - minValue_ <= 0) return 0;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
  float clamped = Clamp(v);
  bool changed = clamped != value_;
  value_ = clamped;
  // Runs even when the value is unchanged, because a new range moves the fill and handle.
  ApplyVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

RectTransform* Slider::FillRect() {
  if (!fillPath_.empty()) {
    if (SceneObject* o = Owner().FindChild(fillPath_)) fill_.Reset(o->GetComponent<RectTransform>());
    // Cleared even when nothing was found, so the search runs once per path.
    fillPath_.clear();
  }
  return fill_.Get();
}

RectTransform* Slider::HandleRect() {
  if (!handlePath_.empty()) {
    if (SceneObject* o = Owner().FindChild(handlePath_)) handle_.Reset(o->GetComponent<RectTransform>());
    handlePath_.clear();
  }
  return handle_.Get();
}

void Slider::ApplyVisuals() {
  float t = NormalizedValue();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = vertical ? 1 : 0;
  auto set = [axis](Vec2& v, float value) { (axis ? v.y : v.x) = value; };
  // For value 3 in 0..10, t is 0.3: the fill spans 0 to 0.3, or 0.7 to 1 when reversed, with the
  // handle at 0.7.
  if (RectTransform* fill = FillRect()) {
    if (reversed) {
      set(fill->anchorMin, 1 - t);
      set(fill->anchorMax, 1);
    } else {
      set(fill->anchorMin, 0);
      set(fill->anchorMax, t);
    }
  }
  if (RectTransform* handle = HandleRect()) {
    float at = reversed ? 1 - t : t;
    set(handle->anchorMin, at);
    set(handle->anchorMax, at);
  }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
  auto* rt = Owner().GetComponent<RectTransform>();
  if (!rt || !IsInteractable()) return;
  Rect r = rt->GetRect();
  Vec2 local = rt->ScreenToLocalPoint(screenPoint);
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  float length = vertical ? r.height : r.width;
  if (length <= 0) return;
  // Measured from the rect's own edge, which need not be 0: with r.x -50 and width 200, local x 0
  // gives 0.25, or 0.75 for RightToLeft.
  float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  // The base call records the press that a plain override would lose.
  Selectable::OnPointerDown(data);
  SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.position); }

}  // namespace vk::engine
