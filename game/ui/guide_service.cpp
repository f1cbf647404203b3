#include "ui/guide_service.h"

#include <cctype>

#include "battle/ai_eneity.h"
#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/hit_brick_game.h"
#include "battle/level_entity.h"
#include "framework/setting.h"
#include "framework/ui.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/checkin_manager.h"
#include "ui/guide_eunm.h"
#include "ui/ui_extension.h"
#include "util/utf8.h"

namespace Vaskel {

void GuideService::InitData() { TestingGuide(); }

void GuideService::TestingGuide() {
  keys.reset();
  for (std::string_view key : GuideEunm::Keys) {
    if (GetStorageGuide(std::string(key))) continue;
    keys = std::string(key);
    if (auto* events = GameEntry::Event()) events->Fire(this, GameUIChangeEventArgs(GameUIChangeType::GuideEnd));
    return;
  }
}

void GuideService::StorageGuide(const std::string& key, bool isEnd) {
  if (auto* setting = GameEntry::Setting()) setting->SetBool(key, isEnd);
  TestingGuide();
}

bool GuideService::GetStorageGuide(const std::string& key) const {
  auto* setting = GameEntry::Setting();
  return setting && setting->GetBool(key, false);
}

bool GuideService::GuideDueInRace() const {
  if (!keys) return false;
  const GameMode mode = GameService::Instance().GameMode;
  return (*keys == GuideEunm::GuideKey_0 && mode == GameMode::MatchMode) ||
         (*keys == GuideEunm::GuideKey_2 && mode == GameMode::HitBrickMode);
}

bool GuideService::OpenGuide() {
  auto* ui = GameEntry::UI();
  if (!ui || !GuideDueInRace() || UIExtension::HasUIForm(*ui, UIFormId::GuideForm)) return false;
  UIExtension::OpenUIForm(*ui, UIFormId::GuideForm);
  return true;
}

namespace {
// The UTF-8 character at `position` of `text`; empty past its end.
std::string CharAt(const std::string& text, size_t position) {
  const auto chars = SplitUtf8(text);
  return position < chars.size() ? std::string(chars[position].bytes) : std::string();
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string GuideService::DueWord() {
  auto& service = GameService::Instance();
  if (service.GameMode != GameMode::HitBrickMode) return "";
  auto* game = dynamic_cast<HitBrickGame*>(service.CurrentGame());
  return game ? game->HeroDueWord() : std::string();
}

int GuideService::DueIndex() {
  auto& service = GameService::Instance();
  if (service.GameMode != GameMode::HitBrickMode) return -1;
  auto* game = dynamic_cast<HitBrickGame*>(service.CurrentGame());
  return game ? game->HeroDueIndex() : -1;
}

std::string GuideService::QueryAbc(int position) const {
  if (keys == GuideEunm::GuideKey_2) return position < 0 ? "" : CharAt(DueWord(), static_cast<size_t>(position));
  if (keys != GuideEunm::GuideKey_0) return "";
  auto* level = LevelEntity::Instance();
  if (!level) return "";
  for (const AiEneity* runner : level->Runners())
    if (runner && !runner->IsAi()) return level->GetAbc(runner, 0);
  return "";
}

void GuideService::TestIngError(const std::string& abc) {
  if (abc == "Enter" || abc.empty()) {
    ++index;
    return;
  }
  if (abc == "Delete" || abc == "-" || keys != GuideEunm::GuideKey_4) return;
  if (GameService::Instance().GameMode != GameMode::HitBrickMode) return;
  // Compared with the word the runner takes next, which a wrong submit does not move on.
  const auto typed = SplitUtf8(abc);
  if (typed.empty()) return;
  const size_t last = typed.size() - 1;
  if (Lower(std::string(typed[last].bytes)) == Lower(CharAt(DueWord(), last))) return;
  auto* ui = GameEntry::UI();
  if (ui && !UIExtension::HasUIForm(*ui, UIFormId::GuideForm) && !UIExtension::IsLoadingUIForm(*ui, UIFormId::GuideForm))
    UIExtension::OpenUIForm(*ui, UIFormId::GuideForm);
}

bool GuideService::IsShowSkin() {
  if (GetStorageGuide(GuideEunm::GuideKey_5)) return false;
  int open = 0;
  for (const auto& hero : GMHeroManager::Instance().List()) open += hero.IsOpen() > 0 ? 1 : 0;
  if (open > 1) return false;
  if (!PlayerService::Instance().IsMoreDiamond(SkinGuideDiamonds)) return false;
  // The step points into the home screen: nothing may cover it, nor be about to.
  if (auto* ui = GameEntry::UI()) {
    if (UIExtension::GetIUIGroup(*ui) > 0) return false;
    for (UIFormId popup : {UIFormId::CheckinForm, UIFormId::GainForm, UIFormId::GiftForm, UIFormId::LevelUpForm})
      if (UIExtension::IsLoadingUIForm(*ui, popup)) return false;
  }
  if (CheckinManager::CouldCheckin()) return false;
  keys = GuideEunm::GuideKey_5;
  return true;
}

void GuideService::CompleteSkinGuide() {
  auto* ui = GameEntry::UI();
  if (!ui || !UIExtension::HasUIForm(*ui, UIFormId::GuideForm)) return;
  if (auto* setting = GameEntry::Setting()) {
    setting->SetBool(GuideEunm::GuideKey_5, true);
    setting->SetBool(GuideEunm::GuideKey_6, true);
  }
  TestingGuide();
  UIExtension::CloseUIForm(*ui, UIFormId::GuideForm);
}

}  // namespace Vaskel
