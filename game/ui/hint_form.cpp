#include "ui/hint_form.h"

#include <cmath>

#include "audio/speech_service.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/timer.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "framework/ui.h"
#include "startup/game_entry.h"
#include "ui/toast_board.h"

namespace Vaskel {

namespace {
// Null when no engine is current. Both play methods then close the form at once, since no tween or
// timer would end it later.
vk::engine::TweenManager* Tweens() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TweenManager>() : nullptr;
}
}  // namespace

void HintForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  if (const auto* data = std::any_cast<HintData>(&userData))
    hintData = *data;
  else
    hintData = HintData{};
  if (hintData.IsPreload) {
    HideUntilNextOpen();
    return;
  }
  Owner().SetActive(true);
  switch (hintData.hintType) {
    case HintType::Combo: PlayCombo(); break;
    case HintType::Info:
      ToastBoard::Opened(*this);
      SpeechService::Instance().SayInstruction(hintData.comboNum);
      PlayRise("Text_Info", false);
      break;
    case HintType::AddGold: PlayRise("Text_AddGold", true); break;
  }
}

void HintForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  if (sequence_.IsPlaying()) sequence_.Kill();
  // The instance is reused by the next hint, which a combo's pending close would cut
  // short.
  if (closeTimer_)
    if (auto* engine = vk::engine::Engine::Current()) engine->Service<vk::engine::TimerQueue>().RemoveTimer(closeTimer_);
  // Cleared even when there was no engine to remove the timer, so the next open does not start
  // with an old id.
  closeTimer_ = {};
  UGuiForm::OnClose(isShutdown, userData);
}

void HintForm::PlayCombo() {
  auto* box = GetObject("Text_Hint_box");
  auto* hint = GetObject("Text_Hint");
  ShowObject("Text_Hint_box");
  HideObject("Text_Info");
  HideObject("Text_AddGold");
  if (auto* infoParent = GetObject("InfoGroup")) infoParent->SetActive(false);
  if (auto* goldParent = GetObject("GoldGroup")) goldParent->SetActive(false);
  SetText("Text_Hint", hintData.comboNum);
  auto* tweens = Tweens();
  if (!box || !hint || !tweens) {
    Close(true);
    return;
  }
  auto* text = hint->GetComponent<vk::engine::Text>();
  // An earlier combo leaves this text faded, and the fade below reads its start value from the
  // current alpha.
  if (text) text->color.a = 1;
  box->GetTransform().SetLocalScale({0, 0, 1});
  vk::engine::Ref<vk::engine::Text> textRef(text);
  vk::engine::Ref<HintForm> self(this);
  sequence_ = tweens->Sequence();
  sequence_.Append(tweens->Scale(*box, {2, 2, 1}, ComboTime).SetEase(vk::engine::Ease::Linear));
  // The fade is set to run from 0.5 s to 1.0 s, but the timer below closes the form at 0.9 s. With
  // linear easing the alpha is then about 1 - 0.4 / 0.5 = 0.2.
  sequence_.Insert(ComboFadeStart, tweens->To([textRef] { return textRef.Get() ? textRef.Get()->color.a : 0.0f; },
                                              [textRef](float a) {
                                                if (auto* t = textRef.Get()) t->color.a = a;
                                              },
                                              0, ComboFadeTime)
                                       .SetEase(vk::engine::Ease::Linear));
  sequence_.SetTarget(&Owner());
  // The close is timed on its own: the combo lasts its 0.9 s whatever the fade does.
  if (auto* engine = vk::engine::Engine::Current())
    closeTimer_ = engine->Service<vk::engine::TimerQueue>().AddTimer(
        ComboTime,
        [self] {
          auto* form = self.Get();
          if (!form || !form->Available()) return;
          // The timer has already fired, so its id is dropped before Close and OnClose has nothing
          // to remove.
          form->closeTimer_ = {};
          if (form->sequence_.IsPlaying()) form->sequence_.Kill();
          form->Close(true);
        },
        vk::engine::TimerOptions{}.OwnedBy(&Owner()));
}

float HintForm::FreeInfoHeight(float height) const {
  // A line of text starts in the middle unless a rising reward is there: then it
  // starts clear below it, and both rise at the same pace without meeting.
  auto* ui = GameEntry::UI();
  float y = 0;
  if (!ui || !GetUIForm()) return y;
  for (auto* form : ui->GetUIForms(GetUIForm()->UIFormAssetName())) {
    auto* other = form ? dynamic_cast<HintForm*>(form->Logic()) : nullptr;
    if (!other || other == this || !other->Visible() || other->hintData.hintType != HintType::AddGold) continue;
    auto* gold = other->GetObject("GoldGroup");
    auto* rect = gold && gold->ActiveSelf() ? gold->GetComponent<vk::engine::RectTransform>() : nullptr;
    if (!rect) continue;
    const float gap = (rect->sizeDelta.y + height) / 2 + InfoGap;
    if (std::abs(rect->anchoredPosition.y - y) < gap) y = rect->anchoredPosition.y - gap;
  }
  return y;
}

void HintForm::PlayRise(const char* textName, bool placeAtPosition) {
  HideObject("Text_Hint_box");
  const bool info = std::string(textName) == "Text_Info";
  if (auto* other = GetObject(info ? "GoldGroup" : "InfoGroup")) other->SetActive(false);
  auto* group = GetObject(info ? "InfoGroup" : "GoldGroup");
  auto* tweens = Tweens();
  if (!group || !tweens) {
    Close(true);
    return;
  }
  group->SetActive(true);
  ShowObject(textName);
  SetText(textName, hintData.hintStr);
  auto* canvasGroup = group->GetComponent<vk::engine::CanvasGroup>();
  if (canvasGroup) canvasGroup->alpha = 1;
  if (auto* rect = group->GetComponent<vk::engine::RectTransform>()) {
    rect->anchoredPosition = placeAtPosition ? vk::engine::Vec2{hintData.position.x, hintData.position.y}
                                             : vk::engine::Vec2{0, FreeInfoHeight(rect->sizeDelta.y)};
  }
  group->GetTransform().SetLocalPosition({0, 0, 0});
  vk::engine::Ref<vk::engine::CanvasGroup> groupRef(canvasGroup);
  vk::engine::ObjectRef groupObject(group);
  vk::engine::Ref<HintForm> self(this);
  sequence_ = tweens->Sequence();
  // The rise moves the rectangle: UI layout reads anchored positions, not local ones.
  auto* rect = group->GetComponent<vk::engine::RectTransform>();
  vk::engine::Ref<vk::engine::RectTransform> rectRef(rect);
  const float startY = rect ? rect->anchoredPosition.y : 0;
  sequence_.Append(tweens->To([rectRef, startY] { return rectRef.Get() ? rectRef.Get()->anchoredPosition.y : startY; },
                              [rectRef](float y) {
                                if (auto* r = rectRef.Get()) r->anchoredPosition.y = y;
                              },
                              startY + RiseHeight, RiseTime)
                       .SetEase(vk::engine::Ease::Linear));
  sequence_.Insert(RiseFadeStart, tweens->To([groupRef] { return groupRef.Get() ? groupRef.Get()->alpha : 0.0f; },
                                             [groupRef](float a) {
                                               if (auto* g = groupRef.Get()) g->alpha = a;
                                             },
                                             0, RiseFadeTime)
                                      .SetEase(vk::engine::Ease::Linear));
  sequence_.OnComplete([self, rectRef, placeAtPosition, pos = hintData.position] {
    auto* form = self.Get();
    if (!form || !form->Available()) return;
    if (auto* r = rectRef.Get()) r->anchoredPosition = placeAtPosition ? vk::engine::Vec2{pos.x, pos.y} : vk::engine::Vec2{0, 0};
    form->Close(true);
  });
  sequence_.SetTarget(&Owner());
}

}  // namespace Vaskel
