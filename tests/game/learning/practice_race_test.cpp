#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "harness/game_harness.h"
#include "learning/mistake_book.h"
#include "learning/pinyin_dictionary.h"
#include "learning/practice_race.h"

namespace Vaskel {
namespace {

const std::vector<LevelWord> kWords = {
    MakeLevelWord("绿色", "lv|se", "lǜ|sè"),
    MakeLevelWord("绿", "lv", "lǜ"),
    MakeLevelWord("小时不识月，", "xiao|shi|bu|shi|yue，", "xiǎo|shí|bù|shí|yuè，"),
    MakeLevelWord("十", "shi", "shí"),
    MakeLevelWord("老师", "lao|shi", "lǎo|shī"),
    MakeLevelWord("女孩", "nv|hai", "nǚ|hái"),
    MakeLevelWord("你好吗？", "ni|hao|ma？", "nǐ|hǎo|ma？"),
    MakeLevelWord("大象", "da|xiang", "dà|xiàng"),
    MakeLevelWord("大", "da", "dà"),
};

std::vector<DueSyllable> Due(std::initializer_list<const char*> keys) {
  std::vector<DueSyllable> out;
  for (const char* k : keys) out.push_back({k, "", ""});
  return out;
}

TEST(PracticeRaceTest, LevelWordsDropMarksAndPairCharactersWithSyllables) {
  const auto w = MakeLevelWord("你好吗？", "Ni|hao|ma？", "nǐ|hǎo|ma？");
  EXPECT_EQ(w.text, "你好吗");
  EXPECT_EQ(w.spell, "Ni|hao|ma");
  EXPECT_EQ(w.syllables, (std::vector<std::string>{"ni", "hao", "ma"}));
  EXPECT_EQ(w.characters, (std::vector<std::string>{"你", "好", "吗"}));
  EXPECT_EQ(w.tonedSyllables, (std::vector<std::string>{"nǐ", "hǎo", "ma"}));
  EXPECT_EQ(w.letters, 7);
}

TEST(PracticeRaceTest, ThePlanCoversEveryHeldSyllableInTheFewestLettersAndRaces) {
  struct Case {
    const char* why;
    std::vector<DueSyllable> due;
    int maxLetters;
    std::vector<std::string> spells;  // one per race
    std::vector<std::vector<std::string>> covered;
    std::vector<std::string> uncovered;
  };
  const Case cases[] = {
      {"one syllable due is one race", Due({"hai"}), 18, {"nv|hai"}, {{"hai"}}, {}},
      {"a word holding two due syllables beats two words", Due({"nv", "hai", "lv"}), 18, {"lv|nv|hai"},
       {{"nv", "hai", "lv"}}, {}},
      {"marks go; a syllable no word holds is left to the tiles", Due({"hao", "zzz"}), 18, {"ni|hao|ma"}, {{"hao"}},
       {"zzz"}},
      // The verse holds the most overdue syllable; the rest are not crowded out but
      // packed into as few races as their letters need (37 letters, 18 a race), 大
      // dropped once 大象 holds da too.
      {"a long verse due first", Due({"yue", "lv", "nv", "hai", "da", "xiang", "ni", "hao"}), 18,
       {"lv|xiao|shi|bu|shi|yue", "nv|hai", "ni|hao|ma|da|xiang"},
       {{"yue", "lv"}, {"nv", "hai"}, {"da", "xiang", "ni", "hao"}}, {}},
      {"races no longer than the length", Due({"lv", "nv", "xiang"}), 8, {"lv|nv|hai", "da|xiang"},
       {{"lv", "nv"}, {"xiang"}}, {}},
      {"nothing due", {}, 18, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto plan = BuildPracticePlan(c.due, kWords, c.maxLetters);
    std::vector<std::string> spells;
    std::vector<std::vector<std::string>> covered;
    for (const auto& race : plan.races) {
      spells.push_back(race.spell);
      covered.push_back(race.covered);
    }
    EXPECT_EQ(spells, c.spells);
    EXPECT_EQ(covered, c.covered);
    EXPECT_EQ(plan.uncovered, c.uncovered);
  }
}

TEST(PracticeRaceTest, TheCharacterMissedComesBackBeforeAnotherOfItsSyllable) {
  struct Case {
    DueSyllable due;
    const char* text;
  } cases[] = {
      {{"shi", "shī", "师"}, "老师"},  // the character missed, though a shorter word has shi
      {{"shi", "shí", "石"}, "十"},    // no word has 石: its toned syllable
      {{"shi", "", ""}, "十"},         // kept without either: the shortest word
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.due.toned + c.due.character);
    const auto plan = BuildPracticePlan({c.due}, kWords, 18);
    ASSERT_EQ(plan.races.size(), 1u);
    EXPECT_EQ(plan.races[0].text, c.text);
  }
}

TEST(PracticeRaceTest, ASyllableNoWordHoldsGetsATileOfACharacterReadSo) {
  PinyinDictionary dictionary;
  dictionary.LoadFromText("shuai lve", "帅\tshuài\n率\tshuài lǜ\n略\tlüè\n");
  const std::vector<DueSyllable> due = {{"shuai", "shuài", "率"}, {"lve", "", ""}, {"lv", "", ""}, {"zzz", "", ""}};
  const auto tiles = TilesForUnheld(due, kWords, &dictionary);
  ASSERT_EQ(tiles.size(), 2u) << "lv is held by a word; zzz no character reads";
  EXPECT_EQ(tiles[0].text, "率") << "the character missed";
  EXPECT_EQ(tiles[0].toned, "shuài");
  EXPECT_EQ(tiles[1].text, "略");
  EXPECT_EQ(tiles[1].spell, "lve");
  EXPECT_EQ(tiles[1].toned, "lüè");
  EXPECT_EQ(TilesForUnheld({{"lve", "", ""}}, kWords, nullptr).size(), 0u);
  EXPECT_EQ(dictionary.CharacterReading("shuai")->first, "帅") << "a character read so alone first";
}

TEST(PracticeRaceTest, TheCardOpensFromOneDueAndSaysHowManyRaces) {
  struct Case {
    int due, races;
    std::optional<int> ahead;
    bool open;
    const char* caption;
  };
  const Case cases[] = {
      {1, 1, std::nullopt, true, "复习1个"},
      {9, 3, 1, true, "9个·3场"},
      {0, 0, 1, false, "明天复习"},
      {0, 0, 8, false, "8天后复习"},
      {0, 0, std::nullopt, false, "打错的拼音来这里复习"},
  };
  for (const auto& c : cases) {
    auto card = MakePracticeCard(c.due, c.races, c.ahead);
    EXPECT_EQ(card.open, c.open) << c.caption;
    EXPECT_EQ(card.caption, c.caption);
  }
}

// Over the game's own levels: the book's due syllables, the races the card announces,
// and each race typed right, until nothing is due.
class PracticeDayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200)); }

  // Each syllable missed yesterday, so due today.
  static void MissYesterday(const std::vector<SyllableAttempt>& missed) {
    auto attempts = missed;
    for (auto& a : attempts) a.firstTry = false;
    MistakeBook::Instance().RecordBattle(attempts, MistakeBook::Today() - 1);
  }
  // Runs the practice races one after another, each typed right; the races run.
  static int RaceUntilNothingIsDue(std::set<std::string>& reviewed) {
    int races = 0;
    while (PracticeRace::Instance().Begin() && races < 20) {
      ++races;
      const auto& text = PracticeRace::Instance().Text();
      EXPECT_LE(MakeLevelWord(text.text, text.spell).letters, std::max(PracticeRace::MaxLetters(), 22)) << text.text;
      std::vector<SyllableAttempt> typed;
      for (const auto& s : MakeLevelWord(text.text, text.spell).syllables) {
        typed.push_back({s, true, {}, "", ""});
        reviewed.insert(s);
      }
      MistakeBook::Instance().RecordBattle(typed, MistakeBook::Today());
      PracticeRace::Instance().End();
    }
    return races;
  }

  test::GameHarness game;
};

TEST_F(PracticeDayTest, OneSyllableDueOpensTheCardAndOneRaceReviewsIt) {
  MissYesterday({{"hai", false, {"hei"}, "hái", "孩"}});
  const auto card = PracticeRace::Card();
  EXPECT_TRUE(card.open);
  EXPECT_EQ(card.caption, "复习1个");
  ASSERT_TRUE(PracticeRace::Instance().Begin());
  EXPECT_NE(PracticeRace::Instance().Text().text.find("孩"), std::string::npos) << PracticeRace::Instance().Text().text;
  PracticeRace::Instance().End();
  std::set<std::string> reviewed;
  EXPECT_EQ(RaceUntilNothingIsDue(reviewed), 1);
  EXPECT_TRUE(MistakeBook::Instance().Due(MistakeBook::Today()).empty());
}

TEST_F(PracticeDayTest, ALongVerseDueFirstAndSyllablesNoLevelHoldsAreAllReviewedInTheRacesAnnounced) {
  // 床 (chuang) is in one 22-letter verse only; shuai and lve are in no level, the
  // second kept without its character as the book once did.
  MissYesterday({{"chuang", false, {}, "chuáng", "床"}});
  MissYesterday({{"lv", false, {}, "lǜ", "绿"},
                 {"shi", false, {}, "shī", "师"},
                 {"hao", false, {}, "hǎo", "好"},
                 {"ma", false, {}, "mā", "妈"},
                 {"da", false, {}, "dà", "大"},
                 {"ren", false, {}, "rén", "人"},
                 {"shuai", false, {}, "shuài", "帅"},
                 {"lve", false, {}, "", ""}});
  const auto due = MistakeBook::Instance().Due(MistakeBook::Today());
  ASSERT_EQ(due.size(), 9u);
  const auto card = PracticeRace::Card();
  ASSERT_TRUE(card.open);
  EXPECT_EQ(card.due, 9);
  ASSERT_GE(card.races, 2) << "the verse runs alone";
  EXPECT_EQ(card.caption, "9个·" + std::to_string(card.races) + "场");

  ASSERT_TRUE(PracticeRace::Instance().Begin());
  EXPECT_EQ(PracticeRace::Instance().Text().covered, (std::vector<std::string>{"chuang"})) << "the most overdue first";
  PracticeRace::Instance().End();

  std::set<std::string> reviewed;
  EXPECT_LE(RaceUntilNothingIsDue(reviewed), card.races);
  for (const auto& e : due) EXPECT_TRUE(reviewed.contains(e.mSyllable)) << e.mSyllable;
  EXPECT_TRUE(MistakeBook::Instance().Due(MistakeBook::Today()).empty());
  EXPECT_EQ(MistakeBook::Instance().Find("shi")->mCharacter, "师");
}

}  // namespace
}  // namespace Vaskel
