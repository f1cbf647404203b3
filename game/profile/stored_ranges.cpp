#include "profile/stored_ranges.h"

#include <algorithm>
#include <limits>
#include <string>

#include "profile/gm_user_data.h"
#include "util/gm_debug.h"

namespace Vaskel::StoredRanges {

namespace {

void LogChanged(std::string_view name, int64_t stored, int64_t used) {
  GMDebug::LogWarning("stored " + std::string(name) + " " + std::to_string(stored) + " is out of range; " +
                      std::to_string(used) + " is used");
}

template <class T>
bool Clamp(T& value, int64_t lo, int64_t hi, std::string_view name) {
  const int64_t stored = static_cast<int64_t>(value);
  const int64_t used = std::clamp(stored, lo, hi);
  if (used == stored) return false;
  LogChanged(name, stored, used);
  value = static_cast<T>(used);
  return true;
}

struct Range {
  std::string_view name;
  int32_t GMUserData::*member;
  int64_t lo;
  int64_t hi;
};

// Every int32 number of the profile with its range; the player level is bounded by
// the experience table and handled apart.
constexpr Range kRanges[] = {
    {"currentLevel", &GMUserData::currentLevel, 1, ModeLevelCap},
    {"passLevelNum", &GMUserData::passLevelNum, 0, CountCap},
    {"rebornItemNum", &GMUserData::rebornItemNum, 0, CountCap},
    {"stamina", &GMUserData::stamina, 0, CountCap},
    {"mDiamond", &GMUserData::mDiamond, 0, CurrencyCap},
    {"mKeys", &GMUserData::mKeys, 0, CurrencyCap},
    {"mExp", &GMUserData::mExp, 0, CountCap},
    {"mSignInDay", &GMUserData::mSignInDay, 0, CountCap},
    {"mHistoryMaxScore", &GMUserData::mHistoryMaxScore, 0, CountCap},
    {"mLearningPoint", &GMUserData::mLearningPoint, 0, CurrencyCap},
    {"mNurseLevel", &GMUserData::mNurseLevel, 1, ModeLevelCap},
    {"mFeedingLevel", &GMUserData::mFeedingLevel, 1, ModeLevelCap},
    {"mIntelligenceLevel", &GMUserData::mIntelligenceLevel, 1, ModeLevelCap},
    {"mEnergyLevel", &GMUserData::mEnergyLevel, 1, ModeLevelCap},
    {"mMoralityLevel", &GMUserData::mMoralityLevel, 1, ModeLevelCap},
};

}  // namespace

int64_t Add(int64_t value, int64_t amount, int64_t lo, int64_t hi) {
  int64_t sum = 0;
  if (__builtin_add_overflow(value, amount, &sum)) sum = amount > 0 ? std::numeric_limits<int64_t>::max()
                                                                    : std::numeric_limits<int64_t>::min();
  return std::clamp(sum, lo, hi);
}

bool BringProfileIntoRange(GMUserData& p, std::optional<int32_t> highestPlayerLevel) {
  bool changed = false;
  for (const Range& r : kRanges) changed |= Clamp(p.*(r.member), r.lo, r.hi, r.name);
  changed |= Clamp(p.mGold, 0, CurrencyCap, "mGold");
  changed |= Clamp(p.mPlayerLevel, 0, std::max<int64_t>(0, highestPlayerLevel.value_or(ModeLevelCap)), "mPlayerLevel");
  auto stage = static_cast<int32_t>(p.mGrowStage);
  if (Clamp(stage, static_cast<int64_t>(GrowStage::Kindergarten), static_cast<int64_t>(GrowStage::University),
            "mGrowStage")) {
    p.mGrowStage = static_cast<GrowStage>(stage);
    changed = true;
  }
  changed |= Clamp(p.mCheckinData.checkedFlag, 0, std::numeric_limits<int32_t>::max(), "mCheckinData.checkedFlag");
  changed |= Clamp(p.mCheckinData.firstCheckTicks, 0, MaxTicks, "mCheckinData.firstCheckTicks");
  return changed;
}

int32_t ModeLevelInRange(int64_t stored, std::string_view key) {
  const int64_t used = std::clamp<int64_t>(stored, 1, ModeLevelCap);
  if (used != stored) LogChanged(key, stored, used);
  return static_cast<int32_t>(used);
}

}  // namespace Vaskel::StoredRanges
