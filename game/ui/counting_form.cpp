/*
 * Shows the figures of a CountingData and pays a fixed coin reward. OnInit looks up the child
 * objects and hooks the two buttons, OnOpen fills the texts and offers the score as a new record,
 * and a tap on either button closes the form. Both taps share busy_, which OnOpen clears, so one
 * opening accepts a single tap.
 */
#include "ui/counting_form.h"

#include "battle/battle_events.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_selectable.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"

namespace Vaskel {

void CountingForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  auto& root = Owner();
  // A missing child, or one without a Text, gives null, which OnOpen checks before each write.
  auto text = [&root](std::string_view name) -> vk::engine::Text* {
    auto* o = root.FindDescendant(name);
    return o ? o->GetComponent<vk::engine::Text>() : nullptr;
  };
  Btn_Reward = root.FindDescendant("Btn_Reward");
  Text_Rank = text("Text_Rank");
  Text_Score = text("Text_Score");
  Text_Speed = text("Text_Speed");
  Text_Accuracy = text("Text_Accuracy");
  Text_NewRecord = root.FindDescendant("Text_NewRecord");
  if (Btn_Reward) {
    Btn_Reward->SetActive(false);
    if (auto* b = Btn_Reward->GetComponent<vk::engine::Button>()) b->onClick.AddListener([this] { OnRewardClick(); });
  }
  if (auto* ad = root.FindDescendant("Btn_Ad"))
    if (auto* b = ad->GetComponent<vk::engine::Button>()) b->onClick.AddListener([this] { OnAdClick(); });
}

void CountingForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  busy_ = false;
  // The data may come by value or in a shared_ptr; an empty pointer ends in the error branch just
  // like a wrong type.
  if (const auto* d = std::any_cast<CountingData>(&userData)) {
    data_ = *d;
  } else if (const auto* p = std::any_cast<std::shared_ptr<CountingData>>(&userData); p && *p) {
    data_ = **p;
  } else {
    GMDebug::LogError("CountingForm: opened without a CountingData");
    data_ = CountingData{};
  }
  if (Btn_Reward) Btn_Reward->SetActive(true);
  if (Text_Rank) Text_Rank->text = std::to_string(data_.Rank);
  if (Text_Score) Text_Score->text = "分数:" + std::to_string(data_.Score);
  if (Text_Speed) Text_Speed->text = StringUtils::FormatDouble(data_.Speed);
  if (Text_Accuracy) Text_Accuracy->text = StringUtils::FormatDouble(data_.Accuracy);
  auto& player = PlayerService::Instance();
  // HasUserData is tested first, so without a profile no score is stored and no record is shown.
  const bool record = player.HasUserData() && player.SetHistoryMaxScore(data_.Score);
  if (Text_NewRecord) Text_NewRecord->SetActive(record);
  heroId_ = player.HasUserData() ? player.GetCurHeroId() : 0;
}

void CountingForm::OnRewardClick() {
  // The button pays once per opening, however fast it is tapped.
  if (busy_) return;
  // Set before the event fires, so a handler that leads back here is turned away.
  busy_ = true;
  if (auto* events = GameEntry::Event())
    events->Fire(this, GameStateChangeEventArgs(GameState::BackToMain, vk::engine::UserData(true)));
  Close(true);
  PlayerService::Instance().AddGold(RewardCoins, true);
}

void CountingForm::OnAdClick() {
  if (busy_) return;
  busy_ = true;
  Close(true);
}

}  // namespace Vaskel
