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
#include "data/level_tones.h"
#include "util/tone_marks.h"
#include "util/utf8.h"

using namespace Vaskel;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

TEST(ToneMarks, ACharacterOfOneReadingIsWrittenWithItsToneOrUnmarked) {
  EXPECT_EQ(CheckCharacterTone({"lǜ"}, "lǜ"), "");
  EXPECT_EQ(CheckCharacterTone({"zǐ"}, "zi"), "") << "the neutral tone of 桃子";
  EXPECT_NE(CheckCharacterTone({"lǜ"}, "lú"), "") << "a wrong tone of a single-reading character";
  EXPECT_EQ(CheckCharacterTone({"hǎo", "hào"}, "hào"), "") << "polyphones say which reading in the table";
}

TEST(ToneMarks, TilesShowTheTonedLettersOnlyWhenTheySpellTheKeys) {
  EXPECT_EQ(DisplayLetters("lv", "lǜ"), (std::vector<std::string>{"l", "ǜ"}));
  EXPECT_EQ(DisplayLetters("guang，", "guāng，"), (std::vector<std::string>{"g", "u", "ā", "n", "g", "，"}));
  EXPECT_EQ(DisplayLetters("lv", ""), (std::vector<std::string>{"l", "v"}));
  EXPECT_EQ(DisplayLetters("lv", "lù"), (std::vector<std::string>{"l", "v"})) << "a wrong spelling is not shown";
}

// The content check: every level has its toned spelling, spelling the level's keys,
// marks in place, tones agreeing with the Unicode Han database.
const fs::path kTables = fs::path(PINYINRUN_SOURCE_DIR) / "assets/package/Assets/GameMain/GMResources/DataTables/Txt";

template <class Row>
void CheckTable(const LevelTones& tones, const std::map<std::string, std::vector<std::string>>& readings,
                size_t& checked) {
  const std::string name(Row::TableName);
  const std::string text = ReadText(kTables / (name + ".txt"));
  std::vector<Row> rows;
  std::string error;
  ASSERT_TRUE(LoadTableRows(name + ".txt", std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), rows,
                            error))
      << error;
  for (const auto& row : rows) {
    SCOPED_TRACE(name + " " + std::to_string(row.Id()) + " " + row.Text);
    auto it = tones.Rows().find(row.Text);
    ASSERT_NE(it, tones.Rows().end()) << "no toned spelling";
    const auto& t = it->second;
    std::vector<std::string> keys, toned, characters;
    for (std::istringstream in(row.Spell); std::getline(in, error, '|');) keys.push_back(error);
    for (std::istringstream in(t.toned); std::getline(in, error, '|');) toned.push_back(error);
    for (const auto& ch : SplitUtf8(row.Text))
      if (ch.codePoint > 0x2FFF && ch.codePoint != U'，' && ch.codePoint != U'。' && ch.codePoint != U'？' &&
          ch.codePoint != U'！')
        characters.emplace_back(ch.bytes);
    ASSERT_EQ(toned.size(), keys.size()) << t.toned;
    for (size_t k = 0; k < keys.size(); ++k) {
      EXPECT_EQ(CheckToned(keys[k], toned[k]), "") << keys[k] << " " << toned[k];
      if (k >= characters.size()) continue;
      auto r = readings.find(characters[k]);
      std::vector<std::string> known = r == readings.end() ? std::vector<std::string>{} : r->second;
      // A reading the row names replaces the database's.
      if (!t.reading.empty() && t.reading.rfind(characters[k] + " ", 0) == 0) known = {t.reading.substr(characters[k].size() + 1)};
      EXPECT_EQ(CheckCharacterTone(known, toned[k]), "") << characters[k] << " " << toned[k];
    }
    ++checked;
  }
}

TEST(LevelTonesContent, EveryLevelHasItsTonedSpellingAsSchoolWritesIt) {
  LevelTones tones;
  std::string error;
  ASSERT_TRUE(tones.LoadFromText(
      ReadText(fs::path(PINYINRUN_SOURCE_DIR) / "assets/package" / LevelTones::Asset), error))
      << error;
  std::map<std::string, std::vector<std::string>> readings;
  std::istringstream in(ReadText(fs::path(PINYINRUN_PACKAGE_DIR) / "Assets/GameMain/GMResources/Pinyin/HanReadings.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    auto tab = line.find('\t');
    std::istringstream words(line.substr(tab + 1));
    auto& list = readings[line.substr(0, tab)];
    for (std::string w; words >> w;) list.push_back(w);
  }
  ASSERT_GT(readings.size(), 20000u);
  size_t checked = 0;
  CheckTable<GMLevelInfo1>(tones, readings, checked);
  CheckTable<GMLevelInfo2>(tones, readings, checked);
  CheckTable<GMLevelInfo3>(tones, readings, checked);
  CheckTable<GMLevelInfo4>(tones, readings, checked);
  EXPECT_EQ(checked, tones.Count()) << "a toned row for a level no table has";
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
