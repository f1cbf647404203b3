#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning/practice_race.h"

using namespace Vaskel;

namespace {

const std::vector<LevelWord> kWords = {
    MakeLevelWord("绿色", "lv|se"),
    MakeLevelWord("绿", "lv"),
    MakeLevelWord("小时不识月，", "xiao|shi|bu|shi|yue，"),
    MakeLevelWord("十", "shi"),
    MakeLevelWord("女孩", "nv|hai"),
    MakeLevelWord("你好吗？", "ni|hao|ma？"),
    MakeLevelWord("大象", "da|xiang"),
};

TEST(PracticeRaceTest, LevelWordsDropMarksAndCountLetters) {
  const auto w = MakeLevelWord("你好吗？", "Ni|hao|ma？");
  EXPECT_EQ(w.text, "你好吗");
  EXPECT_EQ(w.spell, "Ni|hao|ma");
  EXPECT_EQ(w.syllables, (std::vector<std::string>{"ni", "hao", "ma"}));
  EXPECT_EQ(w.letters, 7);
}

TEST(PracticeRaceTest, TheTextHoldsTheShortestWordForEachDueSyllableShortestFirstWithinTheLength) {
  struct Case {
    std::vector<std::string> due;
    int maxLetters;
    std::string text, spell;
    std::vector<std::string> covered;
  };
  const Case cases[] = {
      // The shortest word for each; a syllable a chosen word holds already needs no other.
      {{"nv", "lv", "hai", "shi"}, 20, "绿十女孩", "lv|shi|nv|hai", {"nv", "lv", "hai", "shi"}},
      // Marks go; a syllable no level text holds is left out.
      {{"hao", "zzz"}, 20, "你好吗", "ni|hao|ma", {"hao"}},
      // Words that would pass the length are skipped; shorter ones after them still fit.
      {{"xiang", "ma", "lv"}, 10, "绿大象", "lv|da|xiang", {"xiang", "lv"}},
      // One word always goes in, however long.
      {{"yue"}, 3, "小时不识月", "xiao|shi|bu|shi|yue", {"yue"}},
      {{}, 20, "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spell);
    auto t = BuildPracticeText(c.due, kWords, c.maxLetters);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.spell, c.spell);
    EXPECT_EQ(t.covered, c.covered);
  }
}

TEST(PracticeRaceTest, OnlySyllablesSomeWordHoldsCountTowardTheCard) {
  EXPECT_EQ(PractisableDue({"zzz", "hao", "qqq", "lv"}, kWords), (std::vector<std::string>{"hao", "lv"}));
  EXPECT_TRUE(PractisableDue({"hao"}, {}).empty());
  // Two practisable of three due keep the card shut, so its tap never finds nothing to race.
  EXPECT_FALSE(MakePracticeCard(static_cast<int>(PractisableDue({"hao", "lv", "zzz"}, kWords).size()), 1).open);
}

TEST(PracticeRaceTest, TheCardOpensFromThreeDueAndOtherwiseSaysWhen) {
  struct Case {
    int due;
    std::optional<int> ahead;
    bool open;
    const char* caption;
  };
  const Case cases[] = {
      {3, std::nullopt, true, "复习3个"},
      {12, 1, true, "复习12个"},
      {2, 4, false, "已有2个，满3个开启"},
      {0, 1, false, "明天复习"},
      {0, 8, false, "8天后复习"},
      {0, std::nullopt, false, "打错的拼音来这里复习"},
  };
  for (const auto& c : cases) {
    auto card = MakePracticeCard(c.due, c.ahead);
    EXPECT_EQ(card.open, c.open) << c.caption;
    EXPECT_EQ(card.caption, c.caption);
  }
}

}  // namespace
