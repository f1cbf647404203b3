#include "ui/growth/scene_gold_purse.h"

#include <algorithm>

#include "data/param_service.h"
#include "framework/setting.h"
#include "startup/game_entry.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

std::string SceneGoldPurse::Today() { return GMTimeUtils::CurrentNetTime().Format().substr(0, 10); }

int SceneGoldPurse::DailyCap() {
  auto cap = ParamService::Instance().GetIntValue(ParamID::PID_GrowSceneDailyGold);
  return cap && *cap >= 0 ? *cap : DefaultDailyCap;
}

int SceneGoldPurse::PaidToday() {
  auto* setting = GameEntry::Setting();
  if (!setting || setting->GetString(DayKey) != Today()) return 0;
  return std::max(0, setting->GetInt(PaidKey));
}

int SceneGoldPurse::Take(int wanted) {
  auto* setting = GameEntry::Setting();
  if (!setting || wanted <= 0) return 0;
  const int paid = PaidToday();
  const int granted = std::clamp(DailyCap() - paid, 0, wanted);
  setting->SetString(DayKey, Today());
  setting->SetInt(PaidKey, paid + granted);
  return granted;
}

}  // namespace Vaskel
