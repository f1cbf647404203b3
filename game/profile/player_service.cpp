#include "profile/player_service.h"

#include <algorithm>

#include "battle/game_service.h"
#include "battle/pending_payment.h"
#include "data/game_tables.h"
#include "data/gm_battle_pattern_info.h"
#include "framework/event_pool.h"
#include "platform/statistics_service.h"
#include "platform/talking_data_manager.h"
#include "profile/profile_tables.h"
#include "profile/stored_ranges.h"
#include "profile/stored_record.h"
#include "startup/game_entry_base.h"
#include "profile/ui_change_event_args.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {
constexpr const char* kDefaultNickName = "Player";

// A switch turned off is reported with the switch's own value.
void ReportSwitchOff(bool nowOn, const char* which) {
  // Turning a switch on sends nothing.
  if (!nowOn) StatisticsService::Event(StatisticsConstants::SettingSwitchOff, which, true);
}

// The battle modes a player level opens, by their battle pattern row.
void ReportUnlockedModes(int32_t playerLevel) {
  const auto* patterns = GetGameTable<GMBattlePatternInfo>();
  if (!patterns) return;
  for (const GMBattlePatternInfo* row : patterns->GetAllDataRows()) {
    if (row->Condition > playerLevel) continue;
    const char* event = row->Id() == 2 ? "unlock_game_chase"
                        : row->Id() == 3 ? "unlock_game_hit"
                        : row->Id() == 4 ? "unlock_game_higth"
                                         : nullptr;
    if (event) TalkingDataManager::Instance().OnEvent(event);
  }
}
// The experience table's last level; nothing when the table is not loaded.
std::optional<int32_t> HighestPlayerLevel() {
  auto rows = ProfileTables::PlayerExpRows();
  if (!rows || rows->empty()) return std::nullopt;
  int32_t highest = 0;
  for (const auto& row : *rows) highest = std::max(highest, row.Id());
  return highest;
}
}  // namespace

GMUserData* PlayerService::Profile(const char* operation) {
  if (!userData) GMDebug::Error(std::string("PlayerService.") + operation + ": there is no profile yet (InitData has not run)");
  return userData.get();
}

const GMUserData* PlayerService::Profile(const char* operation) const {
  // Shares the lookup and its log message with the other overload, which changes nothing, and
  // hands the result back as const.
  return const_cast<PlayerService*>(this)->Profile(operation);
}

void PlayerService::FireChange(int type) {
  // The int is a UiChangeType cast by the caller and cast back here; without an event pool nothing
  // is fired.
  if (auto* events = GameEntryBase::Event())
    events->Fire(this, UIChangeEventArgs(static_cast<UiChangeType>(type)));
}

void PlayerService::InitData() {
  // A new profile's values are the base a stored one is read over, so a field the
  // stored text lacks keeps its new-profile value.
  auto fresh = std::make_unique<GMUserData>();
  auto diamonds = ProfileTables::InitInt("Diamond");
  if (diamonds) fresh->mDiamond = *diamonds;

  auto loaded = std::make_unique<GMUserData>(*fresh);
  // Field by field: one field of the wrong type costs that field, not the profile.
  bool repaired = false;
  auto state = LoadStoredRecordByField(SaveDataKey, *loaded, repaired);
  loadedDamaged_ = state == StoredRecordState::Damaged || repaired;
  if (state == StoredRecordState::Loaded) {
    userData = std::move(loaded);
    bool changed = repaired;
    if (userData->mName.empty()) {
      userData->mName = kDefaultNickName;
      changed = true;
    }
    changed |= StoredRanges::BringProfileIntoRange(*userData, HighestPlayerLevel());
    if (changed) SaveUserData();
  } else {
    if (!diamonds) GMDebug::Error("PlayerService.InitData: a new profile starts with 0 diamonds");
    userData = std::move(fresh);
    SaveUserData();
  }
  GameService::Instance().InitLevelData();
  // A run that ended on the settlement (or in the victory camera before it) left its
  // reward owed; it is paid once, here.
  PendingPayment::PayOutstanding("the last run ended before its settlement paid");
}

bool PlayerService::SaveUserData() {
  auto* profile = Profile("SaveUserData");
  return profile && SaveStoredRecord(SaveDataKey, *profile);
}

void PlayerService::ChangeGameMusic() {
  if (auto* p = Profile("ChangeGameMusic")) {
    p->mGameMusic = !p->mGameMusic;
    ReportSwitchOff(p->mGameMusic, "2");
    SaveUserData();
  }
}

void PlayerService::ChangeGameSound() {
  if (auto* p = Profile("ChangeGameSound")) {
    p->mGameSoundEffect = !p->mGameSoundEffect;
    ReportSwitchOff(p->mGameSoundEffect, "1");
    SaveUserData();
  }
}

void PlayerService::ChangeGameShake() {
  if (auto* p = Profile("ChangeGameShake")) {
    p->mGameShakeEffect = !p->mGameShakeEffect;
    ReportSwitchOff(p->mGameShakeEffect, "3");
    SaveUserData();
  }
}

void PlayerService::AddGold(int32_t amount, bool refresh) {
  auto* p = Profile("AddGold");
  if (!p) return;
  // Every reward and price moves both balances, so they differ by the starting diamonds.
  p->mGold = StoredRanges::Add(p->mGold, amount, 0, StoredRanges::CurrencyCap);
  p->mDiamond = StoredRanges::Add32(p->mDiamond, amount, 0, StoredRanges::CurrencyCap);
  const std::string balance = std::to_string(p->mDiamond);
  StatisticsService::Event(StatisticsConstants::DiamondBalance, p->mDiamond, {"PlayerDiamond", balance});
  if (refresh) FireChange(static_cast<int>(UiChangeType::Currency));
  SaveUserData();
}

void PlayerService::AddDiamond(int32_t amount, bool refresh) {
  auto* p = Profile("AddDiamond");
  if (!p) return;
  p->mDiamond = StoredRanges::Add32(p->mDiamond, amount, 0, StoredRanges::CurrencyCap);
  if (refresh) FireChange(static_cast<int>(UiChangeType::Currency));
  SaveUserData();
}

void PlayerService::AddKeys(int32_t amount, bool refresh) {
  auto* p = Profile("AddKeys");
  if (!p) return;
  p->mKeys = StoredRanges::Add32(p->mKeys, amount, 0, StoredRanges::CurrencyCap);
  if (refresh) FireChange(static_cast<int>(UiChangeType::Keys));
  SaveUserData();
}

bool PlayerService::IsMoreDiamond(int64_t amount) const {
  auto* p = Profile("IsMoreDiamond");
  // An exact balance is enough: 50 diamonds answer true for 50. Without a profile the answer is
  // false.
  return p && p->mDiamond >= amount;
}

bool PlayerService::IsMoreGold(int64_t amount) const {
  auto* p = Profile("IsMoreGold");
  return p && p->mGold > amount;
}

int32_t PlayerService::GetCurrentLevel() const {
  auto* p = Profile("GetCurrentLevel");
  return p ? p->currentLevel : 0;
}

void PlayerService::SetLevel(int32_t level) {
  if (auto* p = Profile("SetLevel")) {
    p->currentLevel = level;
    SaveUserData();
  }
}

void PlayerService::AddPassLevelNum() {
  if (auto* p = Profile("AddPassLevelNum")) {
    p->passLevelNum = StoredRanges::Add32(p->passLevelNum, 1, 0, StoredRanges::CountCap);
    SaveUserData();
  }
}

bool PlayerService::SetHistoryMaxScore(int32_t score) {
  auto* p = Profile("SetHistoryMaxScore");
  // Equalling the record does not beat it: with 100 held, a score of 100 answers false and saves
  // nothing.
  if (!p || p->mHistoryMaxScore >= score) return false;
  p->mHistoryMaxScore = score;
  SaveUserData();
  return true;
}

int32_t PlayerService::GetCurHeroId() const {
  auto* p = Profile("GetCurHeroId");
  return p ? p->mCurHeroId : 0;
}

void PlayerService::SetCurHeroId(int32_t heroId, bool force) {
  auto* p = Profile("SetCurHeroId");
  if (!p) return;
  // The hero in mTryHeroId becomes current without replacing mOriginHeroId. With force, mTryHeroId
  // is cleared too, so choosing the same hero again counts as an ordinary choice.
  if (heroId != p->mTryHeroId)
    p->mOriginHeroId = heroId;
  else if (force)
    p->mTryHeroId = 0;
  p->mCurHeroId = heroId;
  SaveUserData();
}

CheckinData PlayerService::GetCheckInData() const {
  auto* p = Profile("GetCheckInData");
  // Without a profile this is a new record stamped with the current time.
  return p ? p->mCheckinData : CheckinData();
}

void PlayerService::SetCheckInData(const CheckinData& data) {
  if (auto* p = Profile("SetCheckInData")) {
    p->mCheckinData = data;
    SaveUserData();
  }
}

void PlayerService::SetExp(int32_t gained) {
  auto* p = Profile("SetExp");
  if (!p) return;
  if (!expRowsRead_) {
    if (auto rows = ProfileTables::PlayerExpRows()) {
      ConfigDataArr = std::move(*rows);
      expRowsRead_ = true;
    }
  }
  isUp = false;
  p->mExp = StoredRanges::Add32(p->mExp, gained, 0, StoredRanges::CountCap);
  int32_t need = 0;
  int32_t highestId = 0;
  bool haveRows = !ConfigDataArr.empty();
  bool found = false;
  for (const auto& row : ConfigDataArr) {
    highestId = std::max(highestId, row.Id());
    if (!found && row.Id() == p->mPlayerLevel) {
      need = row.Exp;
      found = true;
    }
  }
  // A level with no row needs nothing, which would raise the level by one on every
  // call past the table's end; the table's highest id is the last level there is.
  bool belowTop = haveRows && p->mPlayerLevel < highestId;
  if (belowTop && p->mExp >= need) {
    isUp = true;
    p->mPlayerLevel = StoredRanges::Add32(p->mPlayerLevel, 1, 0, StoredRanges::ModeLevelCap);
    p->mExp = StoredRanges::Add32(p->mExp, -static_cast<int64_t>(need), 0, StoredRanges::CountCap);
  }
  FireChange(static_cast<int>(UiChangeType::ExpChange));
  const std::string level = std::to_string(p->mPlayerLevel);
  StatisticsService::Event(StatisticsConstants::PlayerLevel, p->mPlayerLevel, {"PlayerLevel", level});
  StatisticsService::SetUserLevel();
  SaveUserData();
  // Sent again on every gain: the receiver counts players, not sends.
  ReportUnlockedModes(p->mPlayerLevel);
}

void PlayerService::SetGrowStage(GrowStage stage) {
  if (auto* p = Profile("SetGrowStage")) {
    p->mGrowStage = stage;
    SaveUserData();
  }
}

void PlayerService::AddLearningPoint(int32_t amount) {
  if (auto* p = Profile("AddLearningPoint")) {
    p->mLearningPoint = StoredRanges::Add32(p->mLearningPoint, amount, 0, StoredRanges::CurrencyCap);
    SaveUserData();
  }
}

void PlayerService::SetLearningPoint(int32_t value) {
  if (auto* p = Profile("SetLearningPoint")) {
    p->mLearningPoint = value;
    SaveUserData();
  }
}

void PlayerService::AddNurseLevel(int32_t amount) {
  if (auto* p = Profile("AddNurseLevel")) {
    p->mNurseLevel = StoredRanges::Add32(p->mNurseLevel, amount, 1, StoredRanges::ModeLevelCap);
    SaveUserData();
  }
}

void PlayerService::AddFeedingLevel(int32_t amount) {
  if (auto* p = Profile("AddFeedingLevel")) {
    p->mFeedingLevel = StoredRanges::Add32(p->mFeedingLevel, amount, 1, StoredRanges::ModeLevelCap);
    SaveUserData();
  }
}

void PlayerService::AddIntelligenceLevel(int32_t amount) {
  if (auto* p = Profile("AddIntelligenceLevel")) {
    p->mIntelligenceLevel = StoredRanges::Add32(p->mIntelligenceLevel, amount, 1, StoredRanges::ModeLevelCap);
    SaveUserData();
  }
}

void PlayerService::AddEnergyLevel(int32_t amount) {
  if (auto* p = Profile("AddEnergyLevel")) {
    p->mEnergyLevel = StoredRanges::Add32(p->mEnergyLevel, amount, 1, StoredRanges::ModeLevelCap);
    SaveUserData();
  }
}

void PlayerService::AddMoralityLevel(int32_t amount) {
  if (auto* p = Profile("AddMoralityLevel")) {
    p->mMoralityLevel = StoredRanges::Add32(p->mMoralityLevel, amount, 1, StoredRanges::ModeLevelCap);
    SaveUserData();
  }
}

int32_t PlayerService::GetCondition(int32_t id) const {
  auto it = mConditionList.find(id);
  // An unknown id answers 0 and is not added to the map.
  return it == mConditionList.end() ? 0 : it->second;
}

}  // namespace Vaskel
