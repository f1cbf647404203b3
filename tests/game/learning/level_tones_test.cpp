#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_table_loader.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "learning/level_tones.h"
#include "learning/level_tones_check.h"
#include "learning/tone_marks.h"
#include "util/utf8.h"
#include "harness/level_texts.h"
#include "harness/source_files.h"

using namespace Vaskel;

namespace {

namespace fs = std::filesystem;

using test::ReadFileText;

TEST(ToneMarks, TheMarkGoesOnTheVowelPinyinPutsItOn) {
  const std::pair<const char*, int> cases[] = {
      {"ma", 1},   {"hao", 1},  {"guang", 2}, {"xiao", 2}, {"zhou", 2}, {"mei", 1}, {"xue", 2},  {"lve", 2},
      {"liu", 2},  {"gui", 2},  {"shui", 3},  {"niu", 2},  {"lv", 1},   {"ni", 1},  {"zhu", 2},  {"er", 0},
      {"yuan", 2}, {"huo", 2},  {"qiong", 2}, {"m", -1},
  };
  for (auto [keys, index] : cases) EXPECT_EQ(ToneMarkIndex(keys), index) << keys;
}

TEST(ToneMarks, ACheckedSpellingSpellsTheKeysWithOneMarkInItsPlace) {
  const std::pair<const char*, const char*> right[] = {
      {"lv", "lǜ"}, {"hao", "hǎo"}, {"liu", "liú"}, {"gui", "guì"}, {"ma", "ma"}, {"lv", "lü"},
      {"guang，", "guāng，"}, {"nv", "nǚ"}, {"er", "èr"}, {"yue", "yuè"},
  };
  for (auto [keys, toned] : right) EXPECT_EQ(CheckToned(keys, toned), "") << keys << " " << toned;
  const std::pair<const char*, const char*> wrong[] = {
      {"hao", "haǒ"},  // mark on the o
      {"liu", "líu"},  // iu: the second vowel
      {"gui", "gùi"},  // ui: the second vowel
      {"lv", "lù"},    // u is not ü
      {"hao", "hǎó"},  // two marks
      {"ni", "nǐh"},   // another syllable
      {"ma", "mā1"},   // a digit is no letter
  };
  for (auto [keys, toned] : wrong) EXPECT_NE(CheckToned(keys, toned), "") << keys << " " << toned;
}

TEST(ToneMarks, TilesShowTheTonedLettersOnlyWhenTheySpellTheKeys) {
  EXPECT_EQ(DisplayLetters("lv", "lǜ"), (std::vector<std::string>{"l", "ǜ"}));
  EXPECT_EQ(DisplayLetters("guang，", "guāng，"), (std::vector<std::string>{"g", "u", "ā", "n", "g", "，"}));
  EXPECT_EQ(DisplayLetters("lv", ""), (std::vector<std::string>{"l", "v"}));
  EXPECT_EQ(DisplayLetters("lv", "lù"), (std::vector<std::string>{"l", "v"})) << "a wrong spelling is not shown";
}

// The content check the build runs, over the game's own files: every level has its
// toned spelling, spelling the level's keys, marks in place, each character written as
// one of its readings in the Unicode Han database.


TEST(LevelTonesContent, EveryLevelHasItsTonedSpellingAsSchoolWritesIt) {
  LevelTones tones;
  std::string error;
  ASSERT_TRUE(tones.LoadFromText(
      ReadFileText(fs::path(PINYINRUN_SOURCE_DIR) / "assets/package" / LevelTones::Asset), error))
      << error;
  const auto readings =
      ParseHanReadings(ReadFileText(fs::path(PINYINRUN_PACKAGE_DIR) / "Assets/GameMain/GMResources/Pinyin/HanReadings.txt"));
  ASSERT_GT(readings.size(), 20000u);
  const std::vector<LevelTextRow> levels = test::AuthoredLevelTexts();
  ASSERT_GT(levels.size(), 200u);
  std::string all;
  for (const auto& f : CheckLevelTones(tones, levels, readings)) all += f + "\n";
  EXPECT_EQ(all, "");
}

// The same checker on a small fixture: each fault it must find, named by its level.
TEST(LevelTonesContent, TheCheckerFindsEachKindOfFault) {
  const HanReadings readings = ParseHanReadings(
      "# fixture\n绿\tlǜ\n色\tsè shǎi\n好\thǎo hào\n子\tzǐ\n桃\ttáo\n迹\tjī\n一\tyī yí yì\n个\tgè\n");
  struct Case {
    const char* why;
    const char* tonesLine;  // table, id, text, toned[, reading]
    LevelTextRow level;
    const char* fault;      // a part of the one fault wanted; "" for none
  };
  const Case cases[] = {
      {"right", "LevelInfo1\t1\t绿色\tlǜ|sè", {"LevelInfo1", 1, "绿色", "lv|se"}, ""},
      {"a single-reading character with another tone", "LevelInfo1\t1\t绿色\tlǘ|sè",
       {"LevelInfo1", 1, "绿色", "lv|se"}, "绿 written lǘ, but its one reading is lǜ"},
      {"the neutral tone of a single-reading character", "LevelInfo1\t2\t桃子\ttáo|zi", {"LevelInfo1", 2, "桃子", "tao|zi"}, ""},
      {"a polyphone in one of its readings", "LevelInfo1\t3\t好\thào", {"LevelInfo1", 3, "好", "hao"}, ""},
      {"a polyphone in none of its readings", "LevelInfo1\t3\t好\thāo", {"LevelInfo1", 3, "好", "hao"},
       "好 written hāo, which is none of its readings hǎo hào"},
      {"一 with the tone it takes before the next syllable", "LevelInfo1\t4\t一个\tyí|gè", {"LevelInfo1", 4, "一个", "yi|ge"}, ""},
      {"a reading the row names replaces the database's", "LevelInfo4\t5\t迹\tjì\t迹 jì", {"LevelInfo4", 5, "迹", "ji"}, ""},
      {"the mark on the wrong vowel", "LevelInfo1\t3\t好\thaǒ", {"LevelInfo1", 3, "好", "hao"}, "not on the vowel"},
      {"another syllable", "LevelInfo1\t3\t好\thǎ", {"LevelInfo1", 3, "好", "hao"}, "spells \"ha\""},
      {"a syllable short", "LevelInfo1\t1\t绿色\tlǜ", {"LevelInfo1", 1, "绿色", "lv|se"}, "has 1 syllables"},
      {"a level without its toned row", "LevelInfo1\t2\t桃子\ttáo|zi", {"LevelInfo1", 1, "绿色", "lv|se"}, "no toned spelling"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    LevelTones tones;
    std::string error;
    ASSERT_TRUE(tones.LoadFromText(std::string("\t") + c.tonesLine + "\n", error)) << error;
    const auto faults = CheckLevelTones(tones, {c.level}, readings);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
    EXPECT_EQ(faults.front().rfind(c.level.table + " " + std::to_string(c.level.id), 0), 0u) << faults.front();
  }
  // A toned row left over from a level no table has any more.
  LevelTones tones;
  std::string error;
  ASSERT_TRUE(tones.LoadFromText("\tLevelInfo1\t1\t绿色\tlǜ|sè\n\tLevelInfo1\t9\t桃子\ttáo|zi\n", error));
  const auto faults = CheckLevelTones(tones, {{"LevelInfo1", 1, "绿色", "lv|se"}}, readings);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("桃子: a toned spelling for no level"), std::string::npos) << faults[0];
}

TEST(LevelTonesContent, AMalformedLineIsRefusedWithItsNumber) {
  LevelTones tones;
  std::string error;
  EXPECT_FALSE(tones.LoadFromText("# c\n\tLevelInfo1\t1\t一\n", error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_FALSE(tones.LoadFromText("\tLevelInfo1\tone\t一\tyī\n", error));
  EXPECT_NE(error.find("\"one\""), std::string::npos) << error;
  EXPECT_FALSE(tones.LoadFromText("\tLevelInfo1\t34\t苹果\tpíng|guǒ\n\tLevelInfo3\t1\t苹果\tpíng|guo\n", error));
  EXPECT_NE(error.find("LevelInfo1"), std::string::npos) << error;
}

}  // namespace
