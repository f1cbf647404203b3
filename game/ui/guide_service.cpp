#include "ui/guide_service.h"

#include "battle/ai_eneity.h"
#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "framework/setting.h"
#include "framework/ui.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/checkin_manager.h"
#include "ui/guide_eunm.h"
#include "ui/ui_extension.h"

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

bool GuideService::OpenGuide() {
  auto* ui = GameEntry::UI();
  if (!ui || !keys) return false;
  const GameMode mode = GameService::Instance().GameMode;
  const bool due = (*keys == GuideEunm::GuideKey_0 && mode == GameMode::MatchMode) ||
                   (*keys == GuideEunm::GuideKey_2 && mode == GameMode::HitBrickMode);
  if (!due || UIExtension::HasUIForm(*ui, UIFormId::GuideForm)) return false;
  UIExtension::OpenUIForm(*ui, UIFormId::GuideForm);
  return true;
}

std::string GuideService::QueryAbc(int) const {
  if (keys != GuideEunm::GuideKey_0) return "";
  auto* level = LevelEntity::Instance();
  if (!level) return "";
  for (const AiEneity* runner : level->Runners())
    if (runner && !runner->IsAi()) return level->GetAbc(runner, 0);
  return "";
}

void GuideService::TestIngError(const std::string& abc) {
  if (abc == "Enter" || abc.empty()) ++index;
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
