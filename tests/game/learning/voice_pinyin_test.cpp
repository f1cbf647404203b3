#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "data/data_table_loader.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "learning/level_tones.h"
#include "learning/level_tones_check.h"
#include "learning/pinyin_dictionary.h"
#include "learning/tone_marks.h"
#include "learning/voice_pinyin.h"
#include "util/utf8.h"
#include "harness/level_texts.h"
#include "harness/source_files.h"

namespace Vaskel {
namespace {

namespace fs = std::filesystem;

using test::ReadFileText;

const LevelTones& GameTones() { return test::AuthoredAsset<LevelTones>(); }

TEST(VoicePinyin, ALevelIsHandedToTheVoiceAsTheTonedSyllablesItsTilesShow) {
  struct Case {
    const char* text;
    const char* whole;
  } cases[] = {
      {"我去银行", "wo3 qu4 yin2 hang2"},  // the polyphone as this word reads it
      {"我有一个气球", "wo3 you3 yi2 ge4 qi4 qiu2"},  // 一 with the tone it takes before gè
      {"妈妈", "ma1 ma5"},                  // the neutral tone
      {"绿色", "lv4 se4"},                  // ü as v
      {"春眠不觉晓，", "chun1 mian2 bu4 jue2 xiao3"},  // the verse's mark is not said
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string toned = GameTones().Toned(c.text);
    ASSERT_FALSE(toned.empty());
    const SpokenText spoken = SpokenLevel(c.text, toned);
    EXPECT_EQ(spoken.whole, c.whole);
    EXPECT_EQ(VoiceText(spoken.parts), c.whole) << "each syllable is said as the whole says it";
  }
}

TEST(VoicePinyin, ATextWithoutAUsableTonedSpellingIsSaidByItsCharacters) {
  for (const char* toned : {"", "wǒ|ài|nǐ2", "wǒ|ǎǐ|nǐ"}) {
    SCOPED_TRACE(toned);
    const SpokenText spoken = SpokenLevel("我爱你。", toned);
    EXPECT_EQ(spoken.whole, "我爱你。");
    EXPECT_EQ(spoken.parts, (std::vector<std::string>{"我", "爱", "你"}));
  }
  EXPECT_EQ(VoiceSyllable("nǚ"), "nv3");
  EXPECT_EQ(VoiceSyllable("lü"), "lv5");
  EXPECT_EQ(VoiceSyllable("guāng！"), "guang1");
  EXPECT_EQ(VoiceSyllable("，"), "");
}


// Over every level of the four tables: what the voice is handed is, syllable by
// syllable, a reading of the character under it (the neutral tone of any of them), as
// the Unicode Han database or the level's own named reading has it.
TEST(VoicePinyin, EverySyllableHandedToTheVoiceIsAReadingOfItsCharacter) {
  const auto readings =
      ParseHanReadings(ReadFileText(fs::path(PINYINRUN_PACKAGE_DIR) / "Assets/GameMain/GMResources/Pinyin/HanReadings.txt"));
  const std::vector<LevelTextRow> levels = test::AuthoredLevelTexts();
  ASSERT_GT(levels.size(), 200u);
  int said = 0;
  for (const auto& level : levels) {
    SCOPED_TRACE(level.table + " " + std::to_string(level.id) + " " + level.text);
    const auto toned = GameTones().Toned(level.text);
    const SpokenText spoken = SpokenLevel(level.text, toned);
    std::vector<std::string> characters;
    for (const auto& ch : SplitUtf8(level.text))
      if (IsHanCharacter(ch.codePoint)) characters.emplace_back(ch.bytes);
    ASSERT_EQ(spoken.parts.size(), characters.size());
    ASSERT_NE(spoken.whole, level.text) << "a level is said by its pinyin";
    const std::string named = GameTones().Rows().at(level.text).reading;
    for (size_t k = 0; k < characters.size(); ++k) {
      const std::string& part = spoken.parts[k];
      ASSERT_GE(part.size(), 2u);
      const std::string keys = part.substr(0, part.size() - 1);
      const int tone = part.back() - '0';
      std::vector<std::string> known;
      if (!named.empty() && named.rfind(characters[k] + " ", 0) == 0) known = {named.substr(characters[k].size() + 1)};
      else if (auto r = readings.find(characters[k]); r != readings.end()) known = r->second;
      bool found = false;
      std::string error;
      for (const auto& r : known)
        if (auto reading = ParseToned(r, error))
          found = found || (reading->keys == keys && (tone == 5 || tone == reading->tone));
      EXPECT_TRUE(found) << characters[k] << " said " << part;
      ++said;
    }
  }
  EXPECT_GT(said, 700);
}

}  // namespace
}  // namespace Vaskel
