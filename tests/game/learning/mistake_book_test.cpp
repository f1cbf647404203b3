#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/level_entity.h"
#include "learning/syllable_tally.h"
#include "profile/gm_user_data.h"
#include "learning/mistake_book.h"
#include "profile/player_service.h"
#include "profile/stored_record.h"
#include "game/profile_env.h"

using namespace Vaskel;
using Vaskel::test::ProfileEnv;

namespace {

SyllableAttempt Right(const std::string& s) { return {s, true, {}, "", ""}; }
SyllableAttempt Wrong(const std::string& s, std::vector<std::string> typed = {}) { return {s, false, std::move(typed), "", ""}; }

TEST(MistakeBookTest, BoxesClimbOnReviewDaysAndFallBackOnAMistake) {
  ProfileEnv env;
  auto& book = MistakeBook::Instance();
  // Day by day: what the child typed, and the box and review day that follow.
  struct Step {
    int day;
    bool right;
    int box, due;
    const char* why;
  };
  const Step steps[] = {
      {100, false, 1, 101, "a mistake enters box 1, due the next day"},
      {100, true, 1, 101, "right again the same day: not yet its review day"},
      {101, true, 2, 103, "right on its day: box 2, two days on"},
      {102, true, 2, 103, "right a day early changes nothing"},
      {105, true, 3, 109, "right late still counts: box 3, four days on"},
      {109, true, 4, 117, "box 4: eight days"},
      {117, true, 5, 133, "box 5: sixteen days"},
      {140, true, 5, 156, "the top box stays the top box"},
      {141, false, 1, 142, "wrong from any box: back to box 1"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.why);
    book.RecordBattle({s.right ? Right("zhi") : Wrong("zhi")}, s.day);
    const auto* e = book.Find("zhi");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mBox, s.box);
    EXPECT_EQ(e->mDueDay, s.due);
  }
  EXPECT_EQ(book.Find("zhi")->mWrong, 2);
  book.RecordBattle({Right("ma")}, 150);
  EXPECT_EQ(book.Find("ma"), nullptr) << "a syllable never got wrong stays out of the book";
}

TEST(MistakeBookTest, DueListsTheOverdueFirstAndTellsTheNextReviewDay) {
  ProfileEnv env;
  auto& book = MistakeBook::Instance();
  book.RecordBattle({Wrong("lv"), Wrong("shi")}, 10);
  book.RecordBattle({Wrong("er")}, 12);
  book.RecordBattle({Right("lv")}, 11);  // lv: box 2, due 13
  EXPECT_TRUE(book.Due(10).empty());
  EXPECT_EQ(book.NextDueDay(10), 11);
  auto due = book.Due(13);
  ASSERT_EQ(due.size(), 3u);
  EXPECT_EQ(due[0].mSyllable, "shi");  // due since 11
  EXPECT_EQ(due[1].mSyllable, "er");   // since 13, box 1
  EXPECT_EQ(due[2].mSyllable, "lv");   // since 13, box 2
  EXPECT_EQ(book.NextDueDay(13), std::nullopt);
  // A syllable met twice in one battle is wrong when either meeting was.
  book.RecordBattle({Right("er"), Wrong("er")}, 13);
  EXPECT_EQ(book.Find("er")->mBox, 1);
  EXPECT_EQ(book.Find("er")->mDueDay, 14);
}

TEST(MistakeBookTest, BeijingDaysTurnAtMidnightInBeijing) {
  // 2021-03-06 15:59:59 UTC is 23:59:59 in Beijing; a second later it is the next day.
  const int64_t before = (DateTime::FromCivil(2021, 3, 6, 15, 59, 59).ticks - DateTime::UnixEpochTicks) / 10'000;
  EXPECT_EQ(MistakeBook::BeijingDay(before + 1000), MistakeBook::BeijingDay(before) + 1);
  EXPECT_EQ(MistakeBook::BeijingDay(0), 0);
  EXPECT_EQ(MistakeBook::BeijingDay(-8 * 3'600'000 - 1), -1);
}

TEST(MistakeBookTest, ConfusionsKeepTheMostFrequentAndStayBounded) {
  ProfileEnv env;
  auto& book = MistakeBook::Instance();
  book.RecordBattle({Wrong("zhi", {"zi"})}, 1);
  book.RecordBattle({Wrong("zhi", {"zi", "ji"})}, 2);
  for (const char* t : {"chi", "shi", "si", "qi"}) book.RecordBattle({Wrong("zhi", {t})}, 3);
  const auto& c = book.Find("zhi")->mConfusions;
  ASSERT_EQ(c.size(), MistakeBook::MaxConfusions);
  EXPECT_EQ(c[0].mTyped, "zi");
  EXPECT_EQ(c[0].mCount, 2);
  EXPECT_EQ(c.back().mTyped, "qi") << "the newest habit takes the rarest place";

  for (int i = 0; i < static_cast<int>(MistakeBook::MaxEntries) + 20; ++i)
    book.RecordBattle({Wrong("s" + std::to_string(i))}, 5);
  EXPECT_EQ(book.Entries().size(), MistakeBook::MaxEntries);
  EXPECT_NE(book.Find("zhi"), nullptr) << "the oldest mistakes are the ones kept";
}

TEST(MistakeBookTest, StoredUnderItsOwnKeyAndReadBackOnTheNextStart) {
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    MistakeBook::Instance().RecordBattle({Wrong("lv", {"lu"}), Right("se")}, 20);
    env.Step();  // the store reaches the disk at the end of the frame
    auto stored = nlohmann::json::parse(env.Disk().GetString(MistakeBook::SaveDataKey, ""), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["mList"][0]["mSyllable"], "lv");
    EXPECT_EQ(stored["mList"][0]["mConfusions"][0]["mTyped"], "lu");
  }
  ProfileEnv again(dir.Str());
  const auto* e = MistakeBook::Instance().Find("lv");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->mDueDay, 21);
  EXPECT_FALSE(MistakeBook::Instance().LoadedDamaged());
}

TEST(MistakeBookTest, ADamagedBookIsKeptAsideAndStartedAfreshWithoutTouchingTheProfile) {
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    GMUserData profile;
    profile.mGold = 321;
    profile.mName = "Mei";
    SaveStoredRecord(PlayerService::SaveDataKey, profile);
    env.setting->SetString(MistakeBook::SaveDataKey, R"({"mList":[{"mSyllable":"lv","mBox":"two"}]})");
    env.Step();
  }
  ProfileEnv again(dir.Str());
  test::LogCapture log;
  auto& book = MistakeBook::Instance();
  EXPECT_TRUE(book.Entries().empty());
  EXPECT_TRUE(book.LoadedDamaged());
  EXPECT_EQ(again.setting->GetObjectText(std::string(MistakeBook::SaveDataKey) + ".damaged"),
            R"({"mList":[{"mSyllable":"lv","mBox":"two"}]})");
  EXPECT_TRUE(test::AnyLineContains(log, vk::engine::LogLevel::Error, "MistakeBook"));
  book.RecordBattle({Wrong("nv")}, 3);
  again.Step();
  GMUserData read;
  ASSERT_EQ(LoadStoredRecord(PlayerService::SaveDataKey, read), StoredRecordState::Loaded);
  EXPECT_EQ(read.mGold, 321);
  EXPECT_EQ(read.mName, "Mei");
  EXPECT_NE(again.Disk().GetString(MistakeBook::SaveDataKey, "").find("nv"), std::string::npos);
}

TEST(MistakeBookTest, ARecordWithOutOfRangeValuesIsMendedNotDropped) {
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    env.setting->SetString(MistakeBook::SaveDataKey,
                           R"({"mList":[{"mSyllable":"lv","mBox":9,"mDueDay":4},{"mSyllable":"","mBox":1},)"
                           R"({"mSyllable":"lv","mBox":1},{"mSyllable":"er","mBox":-3}]})");
    env.Step();
  }
  ProfileEnv again(dir.Str());
  const auto& list = MistakeBook::Instance().Entries();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].mSyllable, "lv");
  EXPECT_EQ(list[0].mBox, MistakeBook::BoxCount);
  EXPECT_EQ(list[1].mBox, 1);
}

// What the tally makes of keys typed along a road.
TEST(SyllableTallyTest, WrongKeysBecomeTheSpellingTheChildMeant) {
  struct Case {
    std::vector<std::string> syllables;
    std::vector<std::pair<std::string, bool>> keys;  // key, right
    std::vector<SyllableAttempt> want;
  };
  const Case cases[] = {
      // z for zh: "z" right, then "i" where "h" is due.
      {{"zhi"}, {{"z", true}, {"i", false}, {"h", true}, {"i", true}}, {{"zhi", false, {"zi"}, "", ""}}},
      // in for ing: "xin" then the next syllable's "x" where "g" is due.
      {{"xing", "xing"},
       {{"x", true}, {"i", true}, {"n", true}, {"x", false}, {"g", true}, {"x", true}, {"i", true}, {"n", true},
        {"g", true}},
       {{"xing", false, {"xin"}, "", ""}, {"xing", true, {}, "", ""}}},
      // u for ü (spelt v), in upper case; the same wrong key twice is one confusion.
      {{"lv", "se"}, {{"l", true}, {"U", false}, {"u", false}, {"v", true}, {"s", true}, {"e", true}},
       {{"lv", false, {"lu"}, "", ""}, {"se", true, {}, "", ""}}},
      // A mark in the spelling is no part of the syllable; a syllable not reached is left out.
      {{"ni", "hao", "ma？"}, {{"n", true}, {"i", true}, {"k", false}}, {{"ni", true, {}, "", ""}, {"hao", false, {"k"}, "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.syllables[0]);
    SyllableTally tally;
    tally.Reset(c.syllables, LevelEntity::Punctuation);
    int step = 0;
    for (const auto& [key, right] : c.keys) {
      tally.OnKey(step, key, right);
      if (right) ++step;
    }
    auto got = tally.Attempts();
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].syllable, c.want[i].syllable);
      EXPECT_EQ(got[i].firstTry, c.want[i].firstTry);
      EXPECT_EQ(got[i].typedInstead, c.want[i].typedInstead);
    }
  }
}

}  // namespace
