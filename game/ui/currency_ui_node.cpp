#include "ui/currency_ui_node.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "profile/ui_change_event_args.h"

namespace Vaskel {

namespace {
vk::engine::Text* CountText(vk::engine::SceneObject& owner) {
  auto* obj = owner.FindDescendant("mText_CurrencyNum");
  return obj ? obj->GetComponent<vk::engine::Text>() : nullptr;
}
}  // namespace

void CurrencyUINode::Start() { ShowDiamonds(); }

void CurrencyUINode::ShowNumber(int value) {
  if (auto* text = CountText(Owner())) text->text = std::to_string(value);
}

int CurrencyUINode::ShownNumber() const {
  auto* text = CountText(Owner());
  int value = 0;
  // With no leading digits, or a number too large for an int, from_chars leaves value alone and
  // the result is 0.
  if (text) std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
  return value;
}

void CurrencyUINode::ShowDiamonds() {
  auto* profile = PlayerService::Instance().UserData();
  ShowNumber(profile ? profile->Diamond() : 0);
}

void CurrencyUINode::ShowCurrencyCount() {
  ShowDiamonds();
  auto* events = GameEntry::Event();
  // Repeat calls refresh the number but add no second subscription.
  if (!events || subscribed_) return;
  subscription_ = events->Subscribe<UIChangeEventArgs>([this](const void*, const UIChangeEventArgs& e) {
    if (e.uiChangeType != UiChangeType::Currency) return;
    StopEffect();
    ShowDiamonds();
  });
  subscribed_ = true;
}

void CurrencyUINode::OnDisable() {
  StopEffect();
  if (subscribed_)
    if (auto* events = GameEntry::Event()) events->Unsubscribe(subscription_);
  subscribed_ = false;
}

void CurrencyUINode::StopEffect() {
  if (timer_)
    if (auto* engine = vk::engine::Engine::Current()) engine->Service<vk::engine::TimerQueue>().RemoveTimer(timer_);
  timer_ = {};
  counter_ = 0;
}

void CurrencyUINode::PlayEffect(int count) {
  StopEffect();
  auto* engine = vk::engine::Engine::Current();
  if (!engine) return;
  // Read from the label, not the profile, so the run ends on the true total only if the label
  // still shows the old one.
  const int start = ShownNumber();
  auto& timers = engine->Service<vk::engine::TimerQueue>();
  // With 100 shown and a count of 25, the ticks show 100, 110 and 120; then counter_ is 30 and the
  // label ends on 125.
  timer_ = timers.AddTimer(
      TickSeconds,
      [this, start, count] {
        // Reached or passed: a count that is no multiple of the step must still end on
        // the total instead of climbing for ever.
        if (counter_ >= count) {
          const int total = start + count;
          StopEffect();
          ShowNumber(total);
          return;
        }
        ShowNumber(start + counter_);
        counter_ += Step;
      },
      vk::engine::TimerOptions::Repeating().OwnedBy(&Owner()));
}

}  // namespace Vaskel
