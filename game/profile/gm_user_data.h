/*
 * Holds the player's profile as plain data: starting values, accessors that touch memory only, and
 * a Fields tuple that ties each member to its name in the stored JSON. PlayerService loads a
 * profile over a fresh one and saves it after changing a member, so a value written through a
 * setter here reaches the store only with the next save. The check-in record is nested in the
 * profile and describes its own members in the same way.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json_fields.h"
#include "profile/grow_stage.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

// The daily check-in record of the profile.
class CheckinData {
 public:
  // Now in the game's clock (Beijing civil time), nothing signed in yet.
  CheckinData() : CheckinData(GMTimeUtils::CurrentNetTime(), 0) {}
  // Only the ticks of the DateTime are kept.
  CheckinData(DateTime firstCheck, int32_t flags) : checkedFlag(flags), firstCheckTicks(firstCheck.ticks) {}
  CheckinData(int64_t ticks, int32_t flags) : checkedFlag(flags), firstCheckTicks(ticks) {}

  // Built anew from the ticks on every call; one day is 864,000,000,000 ticks, which is why they
  // need 64 bits.
  DateTime firstCheckTime() const { return DateTime{firstCheckTicks}; }

  int32_t checkedFlag = 0;
  // 100-nanosecond ticks since 0001-01-01 00:00 of the first check-in, Beijing time.
  int64_t firstCheckTicks = 0;

  bool operator==(const CheckinData&) const = default;
  static constexpr auto Fields = std::tuple{vk::engine::Field("checkedFlag", &CheckinData::checkedFlag),
                                            vk::engine::Field("firstCheckTicks", &CheckinData::firstCheckTicks)};
};

// The player's profile, stored as one JSON object under "UsetData". The members are
// written in this order, which profiles already on devices rely on. Each field starts
// with the value a new profile gets, so a stored profile that lacks a field reads it
// as new (switches on, stage 1, growth levels 1) rather than as zero; the diamonds of
// a new profile come from the init table and are set by the profile's owner.
class GMUserData {
 public:
  // Starts at 1, so the 0 that PlayerService::GetCurrentLevel answers without a profile differs
  // from a new player's level.
  int32_t currentLevel = 1;
  int32_t passLevelNum = 0;
  // This switch and the next two are flipped by PlayerService's Change methods, which report a
  // switch only when it goes off.
  bool mGameMusic = true;
  bool mGameSoundEffect = true;
  bool mGameShakeEffect = true;
  std::string userId;
  std::string mOpenId;
  // The same text as PlayerService's default nickname, which InitData puts back when a stored name
  // is empty.
  std::string mName = "Player";
  std::string mGender;
  std::string mIconUrl;
  bool iscompleteGuide = false;
  int32_t rebornItemNum = 0;
  int32_t stamina = 0;
  // Choosing this id in PlayerService::SetCurHeroId leaves mOriginHeroId alone and, with force
  // set, clears this field.
  int32_t mTryHeroId = 0;
  int32_t mCurHeroId = 0;
  // The last chosen id that differed from mTryHeroId: with mTryHeroId 5, choosing 2 and then 5
  // leaves 2 here and 5 in mCurHeroId.
  int32_t mOriginHeroId = 0;
  int32_t mOriginRoadId = 0;
  // The type is written with its namespace because the accessor CheckinData() below hides the name
  // inside this class. A new profile reads the clock here, so two made at different times can
  // compare unequal.
  Vaskel::CheckinData mCheckinData;
  // PlayerService::AddGold moves gold and diamonds by the same amount; AddDiamond moves the
  // diamonds alone.
  int64_t mGold = 0;
  int32_t mDiamond = 0;
  int32_t mKeys = 0;
  std::string mLastLoginTime;
  int32_t mOnLineRewardCountDownTime = 0;
  int32_t mOnLineRewardID = 0;
  std::string mLastOfflineTime;
  std::string mLastTaskUpdateTime;
  std::string mLastOnLineRewardUpdateTime;
  // PlayerService::SetExp matches this with the row ids of the experience table and raises it by
  // at most one per call.
  int32_t mPlayerLevel = 0;
  // What remains after the cost of each level gained has been taken off, not a lifetime total.
  int32_t mExp = 0;
  int32_t mRoleId = 0;
  int32_t mSkinId = 0;
  // Separate from mGameShakeEffect, which is the one PlayerService::ChangeGameShake flips.
  bool mGameShake = true;
  int32_t mQualitySetting = 0;
  int32_t mSignInDay = 0;
  std::string mLastSignInTime;
  int32_t mRank = 0;
  int32_t mHistoryMaxRank = 0;
  int32_t mWinningStreak = 0;
  int32_t mRewardedMaxRank = 0;
  int32_t mHistoryMaxScore = 0;
  // A new profile stores 1 here; the namespace is needed for the same reason as at mCheckinData.
  Vaskel::GrowStage mGrowStage = Vaskel::GrowStage::Kindergarten;
  int32_t mLearningPoint = 0;
  // The five growth levels start here; PlayerService's Add methods move them by an amount and
  // apply no bounds.
  int32_t mNurseLevel = 1;
  int32_t mFeedingLevel = 1;
  int32_t mIntelligenceLevel = 1;
  int32_t mEnergyLevel = 1;
  int32_t mMoralityLevel = 1;

  // None of the setters below checks a range or raises a UI event.
  int32_t CurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int32_t v) { currentLevel = v; }
  int32_t PassLevelNum() const { return passLevelNum; }
  void SetPassLevelNum(int32_t v) { passLevelNum = v; }
  bool MGameMusic() const { return mGameMusic; }
  // Sets the switch outright, where PlayerService::ChangeGameMusic flips and reports it.
  void SetMGameMusic(bool v) { mGameMusic = v; }
  bool MGameSoundEffect() const { return mGameSoundEffect; }
  void SetMGameSoundEffect(bool v) { mGameSoundEffect = v; }
  bool MGameShakeEffect() const { return mGameShakeEffect; }
  void SetMGameShakeEffect(bool v) { mGameShakeEffect = v; }
  // The reference is bound to the member and shows later changes; copy it to keep the old text.
  const std::string& UserId() const { return userId; }
  void SetUserId(std::string v) { userId = std::move(v); }
  const std::string& NickName() const { return mName; }
  void SetNickName(std::string v) { mName = std::move(v); }
  bool IscompleteGuide() const { return iscompleteGuide; }
  void SetIscompleteGuide(bool v) { iscompleteGuide = v; }
  int32_t RebornItemNum() const { return rebornItemNum; }
  void SetRebornItemNum(int32_t v) { rebornItemNum = v; }
  int32_t TryHeroId() const { return mTryHeroId; }
  void SetTryHeroId(int32_t v) { mTryHeroId = v; }
  int32_t CurHeroId() const { return mCurHeroId; }
  // Changes the current id alone; PlayerService::SetCurHeroId also updates mOriginHeroId or
  // mTryHeroId.
  void SetCurHeroId(int32_t v) { mCurHeroId = v; }
  int32_t OriginHeroId() const { return mOriginHeroId; }
  void SetOriginHeroId(int32_t v) { mOriginHeroId = v; }
  const Vaskel::CheckinData& CheckinData() const { return mCheckinData; }
  void SetCheckinData(Vaskel::CheckinData v) { mCheckinData = std::move(v); }
  int64_t Gold() const { return mGold; }
  void SetGold(int64_t v) { mGold = v; }
  int32_t Diamond() const { return mDiamond; }
  // Replaces the balance, where PlayerService::AddDiamond adds to it.
  void SetDiamond(int32_t v) { mDiamond = v; }
  int32_t Keys() const { return mKeys; }
  void SetKeys(int32_t v) { mKeys = v; }
  const std::string& LastLoginTime() const { return mLastLoginTime; }
  void SetLastLoginTime(std::string v) { mLastLoginTime = std::move(v); }
  const std::string& LastOfflineTime() const { return mLastOfflineTime; }
  void SetLastOfflineTime(std::string v) { mLastOfflineTime = std::move(v); }
  int32_t PlayerLevel() const { return mPlayerLevel; }
  void SetPlayerLevel(int32_t v) { mPlayerLevel = v; }
  int32_t Exp() const { return mExp; }
  // Replaces the experience, where PlayerService::SetExp adds a gain and may raise the level.
  void SetExp(int32_t v) { mExp = v; }
  bool GameShake() const { return mGameShake; }
  void SetGameShake(bool v) { mGameShake = v; }
  int32_t SignInDay() const { return mSignInDay; }
  void SetSignInDay(int32_t v) { mSignInDay = v; }
  const std::string& LastSignInTime() const { return mLastSignInTime; }
  void SetLastSignInTime(std::string v) { mLastSignInTime = std::move(v); }
  int32_t Rank() const { return mRank; }
  void SetRank(int32_t v) { mRank = v; }
  int32_t HistoryMaxRank() const { return mHistoryMaxRank; }
  void SetHistoryMaxRank(int32_t v) { mHistoryMaxRank = v; }
  int32_t HistoryMaxScore() const { return mHistoryMaxScore; }
  // Assigns a lower score too; the test that lets the record only rise is in
  // PlayerService::SetHistoryMaxScore.
  void SetHistoryMaxScore(int32_t v) { mHistoryMaxScore = v; }
  Vaskel::GrowStage GrowStage() const { return mGrowStage; }
  void SetGrowStage(Vaskel::GrowStage v) { mGrowStage = v; }
  int32_t LearningPoint() const { return mLearningPoint; }
  void SetLearningPoint(int32_t v) { mLearningPoint = v; }
  int32_t NurseLevel() const { return mNurseLevel; }
  void SetNurseLevel(int32_t v) { mNurseLevel = v; }
  int32_t FeedingLevel() const { return mFeedingLevel; }
  void SetFeedingLevel(int32_t v) { mFeedingLevel = v; }
  int32_t IntelligenceLevel() const { return mIntelligenceLevel; }
  void SetIntelligenceLevel(int32_t v) { mIntelligenceLevel = v; }
  int32_t EnergyLevel() const { return mEnergyLevel; }
  void SetEnergyLevel(int32_t v) { mEnergyLevel = v; }
  int32_t MoralityLevel() const { return mMoralityLevel; }
  void SetMoralityLevel(int32_t v) { mMoralityLevel = v; }

  // Compares member by member, the nested check-in record included.
  bool operator==(const GMUserData&) const = default;

  // The quoted names are the stored keys. A member can be renamed as long as its string stays; a
  // changed string leaves values stored under the old one unread, so the field keeps its starting
  // value. A new member needs an entry here to be stored.
  static constexpr auto Fields = std::tuple{
      vk::engine::Field("currentLevel", &GMUserData::currentLevel),
      vk::engine::Field("passLevelNum", &GMUserData::passLevelNum),
      vk::engine::Field("mGameMusic", &GMUserData::mGameMusic),
      vk::engine::Field("mGameSoundEffect", &GMUserData::mGameSoundEffect),
      vk::engine::Field("mGameShakeEffect", &GMUserData::mGameShakeEffect),
      vk::engine::Field("userId", &GMUserData::userId),
      vk::engine::Field("mOpenId", &GMUserData::mOpenId),
      vk::engine::Field("mName", &GMUserData::mName),
      vk::engine::Field("mGender", &GMUserData::mGender),
      vk::engine::Field("mIconUrl", &GMUserData::mIconUrl),
      vk::engine::Field("iscompleteGuide", &GMUserData::iscompleteGuide),
      vk::engine::Field("rebornItemNum", &GMUserData::rebornItemNum),
      vk::engine::Field("stamina", &GMUserData::stamina),
      vk::engine::Field("mTryHeroId", &GMUserData::mTryHeroId),
      vk::engine::Field("mCurHeroId", &GMUserData::mCurHeroId),
      vk::engine::Field("mOriginHeroId", &GMUserData::mOriginHeroId),
      vk::engine::Field("mOriginRoadId", &GMUserData::mOriginRoadId),
      vk::engine::Field("mCheckinData", &GMUserData::mCheckinData),
      vk::engine::Field("mGold", &GMUserData::mGold),
      vk::engine::Field("mDiamond", &GMUserData::mDiamond),
      vk::engine::Field("mKeys", &GMUserData::mKeys),
      vk::engine::Field("mLastLoginTime", &GMUserData::mLastLoginTime),
      vk::engine::Field("mOnLineRewardCountDownTime", &GMUserData::mOnLineRewardCountDownTime),
      vk::engine::Field("mOnLineRewardID", &GMUserData::mOnLineRewardID),
      vk::engine::Field("mLastOfflineTime", &GMUserData::mLastOfflineTime),
      vk::engine::Field("mLastTaskUpdateTime", &GMUserData::mLastTaskUpdateTime),
      vk::engine::Field("mLastOnLineRewardUpdateTime", &GMUserData::mLastOnLineRewardUpdateTime),
      vk::engine::Field("mPlayerLevel", &GMUserData::mPlayerLevel),
      vk::engine::Field("mExp", &GMUserData::mExp),
      vk::engine::Field("mRoleId", &GMUserData::mRoleId),
      vk::engine::Field("mSkinId", &GMUserData::mSkinId),
      vk::engine::Field("mGameShake", &GMUserData::mGameShake),
      vk::engine::Field("mQualitySetting", &GMUserData::mQualitySetting),
      vk::engine::Field("mSignInDay", &GMUserData::mSignInDay),
      vk::engine::Field("mLastSignInTime", &GMUserData::mLastSignInTime),
      vk::engine::Field("mRank", &GMUserData::mRank),
      vk::engine::Field("mHistoryMaxRank", &GMUserData::mHistoryMaxRank),
      vk::engine::Field("mWinningStreak", &GMUserData::mWinningStreak),
      vk::engine::Field("mRewardedMaxRank", &GMUserData::mRewardedMaxRank),
      vk::engine::Field("mHistoryMaxScore", &GMUserData::mHistoryMaxScore),
      vk::engine::Field("mGrowStage", &GMUserData::mGrowStage),
      vk::engine::Field("mLearningPoint", &GMUserData::mLearningPoint),
      vk::engine::Field("mNurseLevel", &GMUserData::mNurseLevel),
      vk::engine::Field("mFeedingLevel", &GMUserData::mFeedingLevel),
      vk::engine::Field("mIntelligenceLevel", &GMUserData::mIntelligenceLevel),
      vk::engine::Field("mEnergyLevel", &GMUserData::mEnergyLevel),
      vk::engine::Field("mMoralityLevel", &GMUserData::mMoralityLevel)};
};

}  // namespace Vaskel
