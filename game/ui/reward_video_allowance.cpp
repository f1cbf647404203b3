#include "ui/reward_video_allowance.h"

#include <algorithm>

#include "data/param_service.h"
#include "framework/setting.h"
#include "startup/game_entry.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {
std::string Today() { return GMTimeUtils::CurrentNetTime().Format().substr(0, 10); }
}  // namespace

std::string RewardVideoAllowance::Key(const std::string& place) { return "RewardVideo.Watched." + place; }

int RewardVideoAllowance::DailyCap() {
  auto cap = ParamService::Instance().GetIntValue(ParamID::PID_RewardVideoDailyCap);
  return cap && *cap >= 0 ? *cap : DefaultDailyCap;
}

// Stored as "<day>|<count>": a count of another day is no count today.
int RewardVideoAllowance::WatchedToday(const std::string& place) {
  auto* setting = GameEntry::Setting();
  if (!setting) return 0;
  const std::string stored = setting->GetString(Key(place));
  const std::string today = Today();
  if (stored.size() <= today.size() || stored.compare(0, today.size(), today) != 0 || stored[today.size()] != '|')
    return 0;
  try {
    return std::max(0, std::stoi(stored.substr(today.size() + 1)));
  } catch (...) {
    return 0;
  }
}

int RewardVideoAllowance::LeftToday(const std::string& place) {
  return std::max(0, DailyCap() - WatchedToday(place));
}

void RewardVideoAllowance::CountWatched(const std::string& place) {
  if (auto* setting = GameEntry::Setting())
    setting->SetString(Key(place), Today() + "|" + std::to_string(WatchedToday(place) + 1));
}

}  // namespace Vaskel
