#pragma once
#include "engine/timer.h"
#include "engine/tween.h"
#include "battle/hint_data.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

// A short floating text that goes by itself: the countdown's and streak's combo
// (grows for 0.9 s, fades from 0.5 s), an information line or a gold gain (rises 60
// for 2 s, fades from 1.4 s). Children: "Text_Hint_box/Text_Hint", "Text_Info",
// "Text_AddGold", the two last inside parents with a canvas group.
class HintForm : public UGuiForm {
 public:
  static constexpr float ComboTime = 0.9f;
  static constexpr float ComboFadeStart = 0.5f;
  static constexpr float ComboFadeTime = 0.5f;
  static constexpr float RiseHeight = 60;
  static constexpr float RiseTime = 2.0f;
  static constexpr float RiseFadeStart = 1.4f;
  static constexpr float RiseFadeTime = 0.5f;
  static constexpr float InfoGap = 20;

  const char* TypeName() const override { return "HintForm"; }
  const HintData& Data() const { return hintData; }

 protected:
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  void PlayCombo();
  void PlayRise(const char* textName, bool placeAtPosition);
  // Where a line of text may start without covering a reward rising at the same time.
  float FreeInfoHeight(float height) const;

  HintData hintData;
  vk::engine::TweenHandle sequence_;
  vk::engine::TimerId closeTimer_{};
};

}  // namespace Vaskel
