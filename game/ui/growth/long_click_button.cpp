#include "ui/growth/long_click_button.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace Vaskel {

bool LongClickButton::IsRepeating() const {
  auto* engine = vk::engine::Engine::Current();
  return repeat_ && engine && engine->Service<vk::engine::TimerQueue>().IsActive(repeat_);
}

void LongClickButton::OnPointerDown(const vk::engine::PointerEventData& data) {
  Button::OnPointerDown(data);
  CancelRepeat();
  if (!IsInteractable()) return;
  vk::engine::Ref<LongClickButton> self(this);
  repeat_ = GetEngine().Service<vk::engine::TimerQueue>().AddTimer(
      RepeatSeconds,
      [self] {
        if (auto* button = self.Get()) button->PressStep();
      },
      vk::engine::TimerOptions::Repeating().OwnedBy(&Owner()));
}

void LongClickButton::OnPointerUp(const vk::engine::PointerEventData& data) {
  Button::OnPointerUp(data);
  CancelRepeat();
}

void LongClickButton::OnDisable() {
  CancelRepeat();
  Button::OnDisable();
}

void LongClickButton::PressStep() {
  // A button made non-interactable while held (or under a group that went
  // non-interactable) gets no more steps: the hand is no longer pressing anything.
  if (!IsInteractable()) {
    CancelRepeat();
    return;
  }
  isLongPress = true;
  OnLongButtonClick.Invoke();
}

void LongClickButton::CancelRepeat() {
  isLongPress = false;
  if (!repeat_) return;
  if (auto* engine = vk::engine::Engine::Current()) engine->Service<vk::engine::TimerQueue>().RemoveTimer(repeat_);
  repeat_ = {};
}

}  // namespace Vaskel
