#pragma once
#include "engine/timer.h"
#include "engine/ui_event.h"
#include "engine/ui_selectable.h"

namespace Vaskel {

// A button that repeats while held: 0.6 s after the press and every 0.6 s after that
// it sets isLongPress and fires OnLongButtonClick; its ordinary click still fires on
// release. The repetition stops the moment no hand can be on the button any more
// (released, hidden, disabled, its form closed), so nothing repeats by itself.
class LongClickButton : public vk::engine::Button {
 public:
  static constexpr double RepeatSeconds = 0.6;
  const char* TypeName() const override { return "LongClickButton"; }

  vk::engine::UiEvent<> OnLongButtonClick;
  bool isLongPress = false;
  bool IsRepeating() const;

  void OnPointerDown(const vk::engine::PointerEventData& data) override;
  void OnPointerUp(const vk::engine::PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  void PressStep();
  void CancelRepeat();

  vk::engine::TimerId repeat_{};
};

}  // namespace Vaskel
