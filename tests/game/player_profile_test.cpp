#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "data/gm_hero_info.h"
#include "data/gm_init_info.h"
#include "data/gm_player_exp_info.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "profile/stored_ranges.h"
#include "profile_env.h"
#include "profile/ui_change_event_args.h"

using namespace Vaskel;
using Vaskel::test::AnyLineContains;
using Vaskel::test::LogCapture;
using Vaskel::test::ProfileEnv;
using vk::engine::LogLevel;
using vk::engine::ToJson;

namespace {

void LoadProfileTables(ProfileEnv& env) {
  env.LoadTable<GMInitInfo>();
  env.LoadTable<GMPlayerExpInfo>();
  env.LoadTable<GMHeroInfo>();
}

int InitInt(ProfileEnv& env, const std::string& key) {
  // Expected values are read from the table the game uses, so the tests follow its data. A missing
  // key records a failure and yields 0, which lets the rest of the test still run.
  for (auto* row : env.LoadTable<GMInitInfo>()->GetAllDataRows())
    if (row->Key == key) return std::stoi(row->Value);
  ADD_FAILURE() << "InitInfo has no " << key;
  return 0;
}

nlohmann::ordered_json StoredJson(const ProfileEnv& env, const std::string& key) {
  // Parsing without exceptions turns missing or broken text into a discarded value, for which
  // is_object() is false. The ordered type keeps members in file order, which the first test
  // compares.
  return nlohmann::ordered_json::parse(env.Disk().GetString(key, ""), nullptr, false);
}

// What an earlier run left under "UsetData", written through a run of its own.
void StoreProfileText(const test::TempDir& dir, const std::string& text) {
  ProfileEnv env(dir.Str());
  env.setting->SetString("UsetData", text);
}

GMUserData& StartProfile(ProfileEnv& env) {
  // The tables must come before InitData, because a new profile takes starting values such as the
  // diamonds from InitInfo.
  LoadProfileTables(env);
  PlayerService::Instance().InitData();
  // This is the live profile and not a copy, so callers see later service calls through it.
  return *PlayerService::Instance().UserData();
}

TEST(PlayerServiceTest, AFirstStartStoresANewProfileAndASecondStartLoadsItUnchanged) {
  test::TempDir dir;
  GMUserData first;
  {
    // The inner scope ends the first start completely before a second environment opens the same
    // directory.
    ProfileEnv env(dir.Str());
    first = StartProfile(env);
    env.Step();
    auto stored = StoredJson(env, "UsetData");
    ASSERT_TRUE(stored.is_object());
    // The stored member order is what profiles already on devices hold.
    const std::vector<std::string> order = {
        "currentLevel", "passLevelNum", "mGameMusic", "mGameSoundEffect", "mGameShakeEffect", "userId", "mOpenId",
        "mName", "mGender", "mIconUrl", "iscompleteGuide", "rebornItemNum", "stamina", "mTryHeroId", "mCurHeroId",
        "mOriginHeroId", "mOriginRoadId", "mCheckinData", "mGold", "mDiamond", "mKeys", "mLastLoginTime",
        "mOnLineRewardCountDownTime", "mOnLineRewardID", "mLastOfflineTime", "mLastTaskUpdateTime",
        "mLastOnLineRewardUpdateTime", "mPlayerLevel", "mExp", "mRoleId", "mSkinId", "mGameShake",
        "mQualitySetting", "mSignInDay", "mLastSignInTime", "mRank", "mHistoryMaxRank", "mWinningStreak",
        "mRewardedMaxRank", "mHistoryMaxScore", "mGrowStage", "mLearningPoint", "mNurseLevel", "mFeedingLevel",
        "mIntelligenceLevel", "mEnergyLevel", "mMoralityLevel"};
    std::vector<std::string> keys;
    // Collected in stored order, so a member that is added, dropped or moved fails the comparison.
    for (auto it = stored.begin(); it != stored.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, order);
    EXPECT_EQ(stored["mPlayerLevel"], 0);
    EXPECT_EQ(stored["currentLevel"], 1);
    EXPECT_EQ(stored["mName"], "Player");
    EXPECT_EQ(stored["mGrowStage"], 1);
    for (const char* f : {"mNurseLevel", "mFeedingLevel", "mIntelligenceLevel", "mEnergyLevel", "mMoralityLevel"})
      EXPECT_EQ(stored[f], 1) << f;
    for (const char* f : {"mGameMusic", "mGameSoundEffect", "mGameShakeEffect", "mGameShake"})
      EXPECT_EQ(stored[f], true) << f;
    EXPECT_EQ(stored["mDiamond"], InitInt(env, "Diamond"));
    EXPECT_EQ(stored["userId"], "");
    // The first check-in time is now, in the game's (Beijing) clock.
    EXPECT_EQ(DateTime{stored["mCheckinData"]["firstCheckTicks"].get<int64_t>()}.Format(), "2021-03-07 04:30:00");
  }
  ProfileEnv env(dir.Str());
  env.clock.elapsed += 3600;  // a later start: a new profile would get another check-in time
  // The hour added to the clock makes this meaningful: a profile created afresh would differ in
  // its check-in time, so equality shows that the stored one was loaded.
  EXPECT_EQ(StartProfile(env), first);
  EXPECT_FALSE(env.setting->Dirty());  // nothing to write back
}

TEST(PlayerServiceTest, AWrittenProfileReadsBackEqualIncludingTheCheckInRecord) {
  test::TempDir dir;
  GMUserData written;
  {
    ProfileEnv env(dir.Str());
    auto& p = StartProfile(env);
    p.mName = "小明";
    p.userId = "u-17";
    p.mGold = 900'000'000;  // near the currency cap
    p.mLastOfflineTime = "2021-03-07 04:30:00";
    p.mGrowStage = GrowStage::HighSchool;
    p.iscompleteGuide = true;
    p.mGameShake = false;
    PlayerService::Instance().SetCheckInData(CheckinData(DateTime::FromCivil(2021, 3, 1, 9, 15), 0b1011));
    written = p;
    env.Step();
  }
  ProfileEnv env(dir.Str());
  auto& read = StartProfile(env);
  EXPECT_EQ(read, written);
  EXPECT_EQ(read.CheckinData().checkedFlag, 0b1011);
  EXPECT_EQ(read.CheckinData().firstCheckTime(), DateTime::FromCivil(2021, 3, 1, 9, 15));
}

TEST(PlayerServiceTest, AStoredProfileLackingFieldsTakesNewProfileValues) {
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    // No frame runs in this scope, so the text has to reach the file by the time the environment
    // is destroyed. It holds a known field, an empty name and a member the profile does not have.
    env.setting->SetString("UsetData", R"({"mGold":5,"mName":"","unknown":1})");
  }
  ProfileEnv env(dir.Str());
  auto& p = StartProfile(env);
  EXPECT_EQ(p.mGold, 5);
  EXPECT_TRUE(p.mGameMusic);
  EXPECT_EQ(p.mGrowStage, GrowStage::Kindergarten);
  EXPECT_EQ(p.mMoralityLevel, 1);
  EXPECT_EQ(p.currentLevel, 1);
  // The diamonds are absent from the stored text, so they come from the table just as for a new
  // player, and not from a zero default.
  EXPECT_EQ(p.mDiamond, InitInt(env, "Diamond"));
  // An empty nickname is mended and saved.
  EXPECT_EQ(p.mName, "Player");
  env.Step();
  EXPECT_EQ(StoredJson(env, "UsetData")["mName"], "Player");
}

TEST(PlayerServiceTest, ADamagedStoredProfileIsKeptAsideBeforeANewOneIsStarted) {
  const char* damaged[] = {R"({"currentLevel":"forty"})", R"([40])", R"(currentLevel=40)",
                           R"({"mCheckinData":{"firstCheckTicks":1.5}})"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    test::TempDir dir;
    StoreProfileText(dir, text);
    ProfileEnv env(dir.Str());
    LogCapture log;
    auto& p = StartProfile(env);
    EXPECT_TRUE(PlayerService::Instance().LoadedDamagedProfile());
    EXPECT_EQ(p.currentLevel, 1);
    env.Step();
    auto disk = env.Disk();
    EXPECT_EQ(disk.GetString("UsetData.damaged", ""), text);
    EXPECT_EQ(StoredJson(env, "UsetData")["currentLevel"], 1);
    EXPECT_TRUE(AnyLineContains(log, LogLevel::Error, "\"UsetData.damaged\""));
  }
}

TEST(PlayerServiceTest, OneMistypedFieldCostsThatFieldAloneAndTheTextIsKeptAside) {
  struct Case {
    const char* member;
    const char* badValue;
  };
  const Case cases[] = {{"mGameMusic", "1"}, {"mCheckinData", "null"}, {"mKeys", "\"three\""},
                        {"mGrowStage", "2.5"}, {"mName", "[\"a\"]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    nlohmann::ordered_json good = {{"mName", "小明"},       {"mGameMusic", false},   {"mGold", 420},
                                   {"mDiamond", 450},     {"mKeys", 3},            {"mPlayerLevel", 4},
                                   {"mExp", 17},          {"mGrowStage", 3},       {"mCurHeroId", 2},
                                   {"mCheckinData", {{"checkedFlag", 5}, {"firstCheckTicks", 637000000000000000}}}};
    std::string text = good.dump();
    const std::string from = "\"" + std::string(c.member) + "\":" + good[c.member].dump();
    text.replace(text.find(from), from.size(), "\"" + std::string(c.member) + "\":" + c.badValue);
    test::TempDir dir;
    StoreProfileText(dir, text);
    ProfileEnv env(dir.Str());
    LogCapture log;
    auto& p = StartProfile(env);
    const GMUserData fresh;
    const auto stored = ToJson(p);
    for (const auto& [member, value] : good.items()) {
      if (member == c.member)
        EXPECT_EQ(stored[member], ToJson(fresh)[member]) << "the field that did not read starts again";
      else
        EXPECT_EQ(stored[member], value) << member << " is kept";
    }
    EXPECT_TRUE(PlayerService::Instance().LoadedDamagedProfile());
    EXPECT_TRUE(AnyLineContains(log, LogLevel::Error, c.member));
    env.Step();
    EXPECT_EQ(env.Disk().GetString("UsetData.damaged", ""), text) << "the stored text is kept as it was";
    EXPECT_EQ(StoredJson(env, "UsetData")["mDiamond"], 450) << "the mended profile is written back";
  }
}

// A text that no longer parses as a whole used to start a new profile, though the
// bytes of the diamonds, the level and the check-in were untouched.
TEST(PlayerServiceTest, AProfileTextThatDoesNotParseKeepsEveryFieldThatReads) {
  nlohmann::ordered_json good = {{"mName", "小明"},   {"mGameMusic", false}, {"mGold", 420},
                                 {"mDiamond", 470}, {"mKeys", 3},          {"mPlayerLevel", 5},
                                 {"mExp", 17},      {"mGrowStage", 3},     {"mCurHeroId", 2},
                                 {"mCheckinData", {{"checkedFlag", 5}, {"firstCheckTicks", 637000000000000000}}}};
  const std::string text = good.dump();
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> lost;  // the fields that start again
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::vector<Case> cases = {
      {"a misspelt literal", replaced("false", "falsa"), {"mGameMusic"}},
      {"a broken colon", replaced("\"mGold\":", "\"mGold\">"), {"mGold"}},
      {"a lost quote", replaced("\"mKeys\"", "\"mKeys "), {"mKeys"}},
      {"a stray brace in the check-in", replaced("\"checkedFlag\":5", "\"checkedFlag\"}5"), {"mCheckinData"}},
      {"cut off in the check-in", text.substr(0, text.find("\"firstCheckTicks\"")), {"mCheckinData"}},
  };
  const GMUserData fresh;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    StoreProfileText(dir, c.text);
    ProfileEnv env(dir.Str());
    LogCapture log;
    auto& p = StartProfile(env);
    const auto stored = ToJson(p);
    for (const auto& [member, value] : good.items()) {
      const bool lost = std::find(c.lost.begin(), c.lost.end(), member) != c.lost.end();
      if (!lost) {
        EXPECT_EQ(stored[member], value) << member << " is kept";
      } else if (member == "mCheckinData") {
        // A new check-in record starts from today, so only its flag is a fixed value.
        EXPECT_EQ(stored[member]["checkedFlag"], ToJson(fresh)[member]["checkedFlag"]);
      } else {
        EXPECT_EQ(stored[member], ToJson(fresh)[member]) << member << " starts again";
      }
    }
    EXPECT_TRUE(PlayerService::Instance().LoadedDamagedProfile());
    EXPECT_TRUE(AnyLineContains(log, LogLevel::Error, "\"UsetData.damaged\""));
    env.Step();
    EXPECT_EQ(env.Disk().GetString("UsetData.damaged", ""), c.text) << "the damaged text is kept as it was";
    EXPECT_EQ(StoredJson(env, "UsetData")["mDiamond"], 470) << "the mended profile is written back";
  }
}

TEST(PlayerServiceTest, StoredNumbersOutOfRangeAreBroughtIntoItAndAdditionsSaturate) {
  constexpr int64_t cap = StoredRanges::CurrencyCap;
  struct Case {
    const char* member;
    int64_t stored, used;
  };
  const Case cases[] = {
      {"mDiamond", std::numeric_limits<int32_t>::max(), cap},
      {"mDiamond", -5, 0},
      {"mGold", std::numeric_limits<int64_t>::max(), cap},
      {"mKeys", -1, 0},
      {"mPlayerLevel", -1, 0},
      {"mPlayerLevel", 5000, 60},  // the experience table's last level
      {"mExp", -5, 0},
      {"mGrowStage", 9, 5},
      {"mNurseLevel", 0, 1},
      {"currentLevel", std::numeric_limits<int32_t>::min(), 1},
      {"mHistoryMaxScore", -3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.stored));
    test::TempDir dir;
    StoreProfileText(dir, nlohmann::json{{c.member, c.stored}, {"mLearningPoint", 7}}.dump());
    ProfileEnv env(dir.Str());
    LogCapture log;
    auto& p = StartProfile(env);
    EXPECT_EQ(ToJson(p)[c.member], c.used);
    EXPECT_EQ(p.mLearningPoint, 7) << "numbers in range are kept";
    EXPECT_FALSE(PlayerService::Instance().LoadedDamagedProfile()) << "out of range is not damaged";
    EXPECT_TRUE(AnyLineContains(log, LogLevel::Warning, std::string("stored ") + c.member));
    env.Step();
    EXPECT_EQ(StoredJson(env, "UsetData")[c.member], c.used);
  }

  ProfileEnv env;
  auto& p = StartProfile(env);
  auto& players = PlayerService::Instance();
  p.mGold = cap - 10;
  p.mDiamond = static_cast<int32_t>(cap - 10);
  players.AddGold(std::numeric_limits<int32_t>::max(), false);
  EXPECT_EQ(p.mGold, cap);
  EXPECT_EQ(p.mDiamond, cap);
  players.AddGold(std::numeric_limits<int32_t>::min(), false);
  EXPECT_EQ(p.mGold, 0);
  EXPECT_EQ(p.mDiamond, 0);
  p.mExp = static_cast<int32_t>(StoredRanges::CountCap);
  players.SetExp(std::numeric_limits<int32_t>::max());
  EXPECT_LE(p.mExp, StoredRanges::CountCap);
  EXPECT_GE(p.mExp, 0);
  players.AddNurseLevel(std::numeric_limits<int32_t>::max());
  players.AddNurseLevel(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(p.mNurseLevel, StoredRanges::ModeLevelCap);
}

TEST(PlayerServiceTest, ASecondDamagedProfileDoesNotReplaceTheFirstKeptCopy) {
  ProfileEnv env;
  LoadProfileTables(env);
  env.setting->SetString("UsetData", "{bad 1");
  PlayerService::Instance().InitData();
  // The first InitData has replaced the bad text with a new profile, so a second bad text must be
  // put in before the next load.
  env.setting->SetString("UsetData", "{bad 2");
  PlayerService::Instance().InitData();
  EXPECT_EQ(env.setting->GetString("UsetData.damaged", ""), "{bad 1");
  // The first copy stays under the plain name and the next one gets the suffix .2, so neither
  // overwrites the other.
  EXPECT_EQ(env.setting->GetString("UsetData.damaged.2", ""), "{bad 2");
}

TEST(PlayerServiceTest, AddGoldMovesBothBalancesAndFiresOneCurrencyChange) {
  ProfileEnv env;
  auto& p = StartProfile(env);
  std::vector<UiChangeType> seen;
  env.events->Subscribe<UIChangeEventArgs>(
      [&](const void*, const UIChangeEventArgs& e) { seen.push_back(e.uiChangeType); });
  const int64_t gold = p.mGold;
  const int32_t diamonds = p.mDiamond;
  PlayerService::Instance().AddGold(100, true);
  EXPECT_EQ(p.mGold, gold + 100);
  EXPECT_EQ(p.mDiamond, diamonds + 100);
  PlayerService::Instance().AddGold(-30, false);  // a price, no refresh
  env.Step(2);
  EXPECT_EQ(seen, std::vector<UiChangeType>{UiChangeType::Currency});
  EXPECT_EQ(StoredJson(env, "UsetData")["mGold"], gold + 70);
  EXPECT_EQ(StoredJson(env, "UsetData")["mDiamond"], diamonds + 70);

  seen.clear();
  PlayerService::Instance().AddKeys(-2, true);
  PlayerService::Instance().AddDiamond(5, true);
  env.Step();
  EXPECT_EQ(seen, (std::vector<UiChangeType>{UiChangeType::Keys, UiChangeType::Currency}));
  EXPECT_EQ(p.mKeys, 0) << "a price above the balance leaves nothing, never a debt";
}

TEST(PlayerServiceTest, BalanceTestsDifferOnAnEqualAmount) {
  ProfileEnv env;
  auto& p = StartProfile(env);
  p.mGold = 50;
  p.mDiamond = 50;
  // With a balance of exactly 50, the diamond test accepts 50 while the gold test wants strictly
  // more. Callers that swap one for the other change what happens at the exact price.
  EXPECT_TRUE(PlayerService::Instance().IsMoreDiamond(50));
  EXPECT_FALSE(PlayerService::Instance().IsMoreGold(50));
  EXPECT_TRUE(PlayerService::Instance().IsMoreGold(49));
}

TEST(PlayerServiceTest, SetExpGainsAtMostOneLevelAndNeverPassesTheTableTop) {
  ProfileEnv env;
  auto& p = StartProfile(env);
  // Level 2 has no row: it needs nothing. Level 3 is the highest there is.
  std::vector<GMPlayerExpInfo> rows(3);
  rows[0].m_Id = 0, rows[0].Exp = 10;
  rows[1].m_Id = 1, rows[1].Exp = 20;
  rows[2].m_Id = 3, rows[2].Exp = 30;
  // Installed after StartProfile, which loads the authored tables, so that SetExp works with these
  // rows.
  env.MakeTable(rows);
  auto& players = PlayerService::Instance();
  struct Step {
    int gain, level, exp;
    bool up;
  };
  // The remainders follow from the rows. 5 is below the 10 that level 0 needs; 5 + 100 - 10 leaves
  // 95; 95 - 20 leaves 75; the missing row takes nothing. At level 3 the 75 would cover its 30,
  // yet both level and experience stay.
  const Step steps[] = {
      {5, 0, 5, false},      // not enough yet
      {100, 1, 95, true},    // worth many levels: one only, the rest stays
      {0, 2, 75, true},      // level 1 needs 20
      {0, 3, 75, true},      // the gap needs nothing
      {0, 3, 75, false},     // the top: no level past it
      {1000, 3, 1075, false},
  };
  for (const auto& s : steps) {
    // A gain of 0 still checks for a level, which is how experience left over from a large gain is
    // used up one call at a time.
    players.SetExp(s.gain);
    EXPECT_EQ(p.mPlayerLevel, s.level);
    EXPECT_EQ(p.mExp, s.exp);
    // The flag describes the latest call, so it goes back to false once a call brings no level.
    EXPECT_EQ(players.isUp, s.up);
  }
  // Lets the events of the loop run out before the handler is added, so that seen holds the next
  // gain alone.
  env.Step();
  std::vector<UiChangeType> seen;
  env.events->Subscribe<UIChangeEventArgs>(
      [&](const void*, const UIChangeEventArgs& e) { seen.push_back(e.uiChangeType); });
  players.SetExp(1);
  env.Step();
  EXPECT_EQ(seen, std::vector<UiChangeType>{UiChangeType::ExpChange});
}

TEST(PlayerServiceTest, SetExpFollowsTheAuthoredExperienceTable) {
  ProfileEnv env;
  auto& p = StartProfile(env);
  auto* table = env.LoadTable<GMPlayerExpInfo>();
  // A new profile is at level 0, which has its own row: the bar starts empty and the
  // first level-up takes a few battles' experience.
  ASSERT_NE(table->GetDataRow(0), nullptr);
  const int first = table->GetDataRow(0)->Exp;
  ASSERT_GT(first, 0);
  PlayerService::Instance().SetExp(first - 1);
  EXPECT_EQ(p.mPlayerLevel, 0);
  EXPECT_FALSE(PlayerService::Instance().isUp);
  PlayerService::Instance().SetExp(11);
  EXPECT_EQ(p.mPlayerLevel, 1);
  EXPECT_EQ(p.mExp, 10);
  EXPECT_TRUE(PlayerService::Instance().isUp);
  const int need = table->GetDataRow(1)->Exp;
  PlayerService::Instance().SetExp(need - 10);
  EXPECT_EQ(p.mPlayerLevel, 2);
  EXPECT_EQ(p.mExp, 0);
  EXPECT_TRUE(PlayerService::Instance().isUp);
}

TEST(PlayerServiceTest, SmallOperations) {
  ProfileEnv env;
  auto& p = StartProfile(env);
  auto& players = PlayerService::Instance();
  EXPECT_TRUE(players.SetHistoryMaxScore(40));
  // Equalling the record does not count as a new one, so the second call returns false.
  EXPECT_FALSE(players.SetHistoryMaxScore(40));
  EXPECT_EQ(p.mHistoryMaxScore, 40);

  // Choosing a hero other than the trial one also makes it the origin hero.
  p.mTryHeroId = 7;
  players.SetCurHeroId(3, false);
  EXPECT_EQ(p.mOriginHeroId, 3);
  // Choosing the trial hero without the flag keeps the trial running and leaves the origin hero at
  // 3.
  players.SetCurHeroId(7, false);
  EXPECT_EQ(p.mTryHeroId, 7);
  EXPECT_EQ(p.mOriginHeroId, 3);
  // With the flag set the trial ends and mTryHeroId goes to 0, but hero 7 must not become the
  // origin hero although it is now the current one.
  players.SetCurHeroId(7, true);
  EXPECT_EQ(p.mTryHeroId, 0);
  EXPECT_EQ(p.mOriginHeroId, 3);
  EXPECT_EQ(players.GetCurHeroId(), 7);

  players.ChangeGameMusic();
  EXPECT_FALSE(p.mGameMusic);
  players.ChangeGameMusic();
  EXPECT_TRUE(p.mGameMusic);
  players.SetLevel(12);
  players.AddPassLevelNum();
  players.AddNurseLevel(2);
  players.SetGrowStage(GrowStage::University);
  EXPECT_EQ(players.GetCondition(ConditionId::CID_3), 0);
  env.Step();
  auto stored = StoredJson(env, "UsetData");
  EXPECT_EQ(stored["currentLevel"], 12);
  EXPECT_EQ(stored["passLevelNum"], 1);
  // A new profile starts this level at 1, so adding 2 stores 3.
  EXPECT_EQ(stored["mNurseLevel"], 3);
  // The stage is stored as its number, so renumbering the enum would change the meaning of stored
  // profiles.
  EXPECT_EQ(stored["mGrowStage"], 5);
}

TEST(PlayerServiceTest, OperationsBeforeTheProfileLoadsChangeNothingStored) {
  ProfileEnv env;
  // The profile is deliberately not loaded here; the store just holds text from an earlier start.
  env.setting->SetString("UsetData", R"({"mGold":9})");
  env.Step();
  LogCapture log;
  PlayerService::Instance().AddGold(100, true);
  PlayerService::Instance().SetExp(5);
  EXPECT_FALSE(PlayerService::Instance().SaveUserData());
  env.Step();
  // Compared as raw text, because any save would have replaced it with a full profile of many more
  // members.
  EXPECT_EQ(env.Disk().GetString("UsetData", ""), R"({"mGold":9})");
  EXPECT_TRUE(AnyLineContains(log, LogLevel::Error, "PlayerService.AddGold"));
}

TEST(PlayerServiceTest, AFailedWriteStaysUnsavedUntilAWriteSucceeds) {
  ProfileEnv env;
  auto& p = StartProfile(env);
  env.Step();
  // The data folder disappears: the store cannot write its temporary file.
  std::filesystem::remove_all(env.DataDir());
  LogCapture log;
  PlayerService::Instance().AddGold(250, false);
  env.Step();
  // The store stays dirty after a failed write, so the change is kept in memory and not lost.
  EXPECT_TRUE(env.setting->Dirty());
  EXPECT_FALSE(log.lines.empty());
  std::filesystem::create_directories(env.DataDir());
  // No service call comes in between: the store itself has to try again on a later frame.
  env.Step(3);
  EXPECT_FALSE(env.setting->Dirty());
  EXPECT_EQ(StoredJson(env, "UsetData")["mGold"], p.mGold);
}

// The authored table has one free hero, which is also the default; this one has a
// second free hero so that the second start has something to open.
std::vector<GMHeroInfo> HeroFixture(int defaultHero) {
  std::vector<GMHeroInfo> rows(4);
  // The three arrays are read by column, one column per row of the table. The default hero must
  // not be 20, 30 or 40, or two rows would share an id.
  const int ids[] = {defaultHero, 20, 30, 40};
  const int types[] = {1, 1, 2, 1};
  const int prices[] = {0, 0, 0, 300};
  for (int i = 0; i < 4; ++i) {
    rows[i].m_Id = ids[i];
    rows[i].Type = types[i];
    rows[i].UnLockNum = prices[i];
  }
  return rows;
}

TEST(GMHeroManagerTest, FirstStartOwnsTheDefaultHeroAndTheSecondAlsoTheFreeOnes) {
  test::TempDir dir;
  int defaultHero = 0;
  {
    ProfileEnv env(dir.Str());
    StartProfile(env);
    defaultHero = InitInt(env, "DefaultHeroId");
    // The table has to be in place before the first Instance call, which sets up the hero list
    // from it.
    env.MakeTable(HeroFixture(defaultHero));
    auto& heroes = GMHeroManager::Instance();
    // The stored list checked below has no entry for id 0, so this lookup must not leave one
    // behind.
    EXPECT_FALSE(heroes.FindOpenStatus(0, 1));
    env.Step();
    EXPECT_EQ(StoredJson(env, "HeroAndTrackData")["mList"],
              nlohmann::ordered_json::parse(R"([{"mId":)" + std::to_string(defaultHero) +
                                            R"(,"mOpen":1,"mCount":0},{"mId":20,"mOpen":0,"mCount":0},)"
                                            R"({"mId":30,"mOpen":0,"mCount":0},{"mId":40,"mOpen":0,"mCount":0}])"));
  }
  ProfileEnv env(dir.Str());
  StartProfile(env);
  env.MakeTable(HeroFixture(defaultHero));
  // Called for its effect alone: getting the instance loads the stored list and opens the free
  // heroes.
  GMHeroManager::Instance();
  env.Step();
  // Hero 20 is free (type 1, no price); 30 is of another type and 40 has a price.
  EXPECT_EQ(StoredJson(env, "HeroAndTrackData")["mList"],
            nlohmann::ordered_json::parse(R"([{"mId":)" + std::to_string(defaultHero) +
                                          R"(,"mOpen":1,"mCount":0},{"mId":20,"mOpen":1,"mCount":0},)"
                                          R"({"mId":30,"mOpen":0,"mCount":0},{"mId":40,"mOpen":0,"mCount":0}])"));
}

TEST(GMHeroManagerTest, AFirstStartOnTheAuthoredTableStoresEveryHeroInTableOrder) {
  ProfileEnv env;
  StartProfile(env);
  GMHeroManager::Instance();
  env.Step();
  auto list = StoredJson(env, "HeroAndTrackData")["mList"];
  auto rows = env.LoadTable<GMHeroInfo>()->GetAllDataRows();
  // The sizes must match before the loop, which uses one index for both lists.
  ASSERT_EQ(list.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(list[i]["mId"], rows[i]->Id());
    EXPECT_EQ(list[i]["mOpen"], rows[i]->Id() == InitInt(env, "DefaultHeroId") ? 1 : 0);
  }
}

TEST(GMHeroManagerTest, UnlockCountAndUnknownIds) {
  ProfileEnv env;
  StartProfile(env);
  auto& heroes = GMHeroManager::Instance();
  std::vector<UiChangeType> seen;
  env.events->Subscribe<UIChangeEventArgs>(
      [&](const void*, const UIChangeEventArgs& e) { seen.push_back(e.uiChangeType); });
  const GMHeroInfo* locked = nullptr;
  // The loop does not stop at a match, so the last hero not yet owned is taken. Which one it is
  // does not matter.
  for (auto* row : env.LoadTable<GMHeroInfo>()->GetAllDataRows())
    if (!heroes.FindOpenStatus(row->Id(), 0)) locked = row;
  ASSERT_NE(locked, nullptr);
  heroes.unlockHero(*locked);
  heroes.unlockHero(*locked);  // already owned: announced again
  // The second argument is added to the count and the new count is returned, so passing 0 just
  // reads it.
  EXPECT_EQ(heroes.FindCount(locked->Id(), 2), 2);
  EXPECT_EQ(heroes.FindCount(locked->Id(), 0), 2);
  // A hero the stored list has never heard of gets a not-owned entry.
  EXPECT_FALSE(heroes.FindOpenStatus(4242, 0));
  env.Step();
  EXPECT_EQ(seen, (std::vector<UiChangeType>{UiChangeType::UnlockingSkin, UiChangeType::UnlockingSkin}));
  auto list = StoredJson(env, "HeroAndTrackData")["mList"];
  // The lookup alone added this entry at the end of the list, and it was stored as well.
  EXPECT_EQ(list.back(), (nlohmann::ordered_json{{"mId", 4242}, {"mOpen", 0}, {"mCount", 0}}));
  bool found = false;
  // Owning and counting end up in the same entry, and the second unlock neither resets the count
  // nor closes the hero.
  for (const auto& e : list)
    if (e["mId"] == locked->Id()) found = e["mOpen"] == 1 && e["mCount"] == 2;
  EXPECT_TRUE(found);
}

TEST(GMHeroManagerTest, AProfileHeroWithoutATableRowBecomesTheDefaultHero) {
  ProfileEnv env;
  auto& p = StartProfile(env);
  p.mCurHeroId = 9999;
  // Repairs the live profile in place, and the origin hero moves along with the current one.
  GMHeroManager::InitPlayerServiceHeroId();
  EXPECT_EQ(p.mCurHeroId, InitInt(env, "DefaultHeroId"));
  EXPECT_EQ(p.mOriginHeroId, p.mCurHeroId);
}

TEST(GMHeroManagerTest, ADamagedHeroListIsKeptAside) {
  test::TempDir dir;
  // The text breaks off inside the second entry. The first entry is complete, but the text as a
  // whole does not parse, so it is set aside and a new list is built.
  const std::string damaged = R"({"mList":[{"mId":1,"mOpen":1,"mCount":3},{"mId":2,"mOp)";
  {
    ProfileEnv env(dir.Str());
    env.setting->SetString("HeroAndTrackData", damaged);
  }
  ProfileEnv env(dir.Str());
  StartProfile(env);
  GMHeroManager::Instance();
  env.Step();
  EXPECT_EQ(env.Disk().GetString("HeroAndTrackData.damaged", ""), damaged);
  // The new list has one entry per table row, with nothing taken over from the damaged text.
  EXPECT_EQ(StoredJson(env, "HeroAndTrackData")["mList"].size(), env.LoadTable<GMHeroInfo>()->Count());
}

TEST(GMHeroManagerTest, RepeatedIdsInTheStoredListKeepTheLaterEntry) {
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    env.setting->SetString("HeroAndTrackData",
                           R"({"mList":[{"mId":4242,"mOpen":0,"mCount":1},{"mId":4242,"mOpen":1,"mCount":5}]})");
  }
  ProfileEnv env(dir.Str());
  StartProfile(env);
  auto& heroes = GMHeroManager::Instance();
  // The count is 5, not 1 from the first entry or 6 as a sum: the later entry replaces the earlier
  // one whole, including its open state.
  EXPECT_EQ(heroes.FindCount(4242, 0), 5);
  EXPECT_TRUE(heroes.FindOpenStatus(4242, 0));
}

}  // namespace
