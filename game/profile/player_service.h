#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/gm_player_exp_info.h"
#include "profile/condition_id.h"
#include "profile/gm_user_data.h"
#include "util/singleton.h"

namespace Vaskel {

// Owner of the one player profile. Every change goes through an operation here, which
// puts the whole profile into the setting store at once; the store makes it durable
// at the end of the frame. There is no profile until InitData has run (preload does
// that, once every table has loaded); UserData() answers null before, and the
// operations log and change nothing, so code that runs earlier (a quit during
// start-up) leaves the stored profile alone.
class PlayerService : public Singleton<PlayerService> {
 public:
  static constexpr const char* SaveDataKey = "UsetData";

  // Loads the stored profile or creates a new one from the init table. Needs the
  // InitInfo table loaded for a new profile's diamonds.
  void InitData();
  GMUserData* UserData() { return userData.get(); }
  bool HasUserData() const { return userData != nullptr; }
  void SetUserData(std::unique_ptr<GMUserData> data) { userData = std::move(data); }
  // How the last InitData found the stored entry.
  bool LoadedDamagedProfile() const { return loadedDamaged_; }

  // False when there is no profile or no store to put it in.
  bool SaveUserData();

  void ChangeGameMusic();
  void ChangeGameSound();
  void ChangeGameShake();

  void AddGold(int32_t amount, bool refresh);
  void AddDiamond(int32_t amount, bool refresh);
  void AddKeys(int32_t amount, bool refresh);
  bool IsMoreDiamond(int64_t amount) const;
  // Strictly more: an equal balance is not enough.
  bool IsMoreGold(int64_t amount) const;

  int32_t GetCurrentLevel() const;
  void SetLevel(int32_t level);
  void AddPassLevelNum();
  bool SetHistoryMaxScore(int32_t score);

  int32_t GetCurHeroId() const;
  void SetCurHeroId(int32_t heroId, bool force);

  CheckinData GetCheckInData() const;
  void SetCheckInData(const CheckinData& data);

  void SetExp(int32_t gained);

  void SetGrowStage(GrowStage stage);
  void AddLearningPoint(int32_t amount);
  void SetLearningPoint(int32_t value);
  void AddNurseLevel(int32_t amount);
  void AddFeedingLevel(int32_t amount);
  void AddIntelligenceLevel(int32_t amount);
  void AddEnergyLevel(int32_t amount);
  void AddMoralityLevel(int32_t amount);

  // Asks the game server for its conditions and applies them to the build's switches.
  // A failed or empty answer asks again after a wait that grows from 3 s.
  void RequestCondition();
  bool IsGetingCondition() const { return mIsGetingCondition; }
  // Seconds the next retry waits.
  double ConditionRetrySeconds() const { return conditionRetrySeconds_; }
  static constexpr double kFirstConditionRetrySeconds = 3.0;
  static constexpr double kLastConditionRetrySeconds = 60.0;

  int32_t GetCondition(ConditionId id) const { return GetCondition(static_cast<int32_t>(id)); }
  int32_t GetCondition(int32_t id) const;

  bool GiftClick() const { return mGiftClick; }
  void SetGiftClick(bool v) { mGiftClick = v; }

  // Rows of the player experience table, read on the first SetExp.
  std::vector<GMPlayerExpInfo> ConfigDataArr;
  bool IsGetCondition = false;
  // The last experience gain raised the player level.
  bool isUp = false;

 private:
  friend class Singleton<PlayerService>;
  PlayerService() = default;
  // The profile, or null after logging that `operation` came before InitData.
  GMUserData* Profile(const char* operation);
  const GMUserData* Profile(const char* operation) const;
  void FireChange(int type);

  std::unique_ptr<GMUserData> userData;
  std::map<int32_t, int32_t> mConditionList;
  bool mIsGetingCondition = false;
  bool mGiftClick = false;
  bool expRowsRead_ = false;
  bool loadedDamaged_ = false;
  double conditionRetrySeconds_ = kFirstConditionRetrySeconds;
  void RetryConditionLater();
  void ApplyConditions();
};

}  // namespace Vaskel
