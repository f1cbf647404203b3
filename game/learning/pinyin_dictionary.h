#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vaskel {

// What the game knows of pinyin: the syllables a pinyin keyboard types ("lv" for lü),
// and the Mandarin readings of the Chinese characters from the Unicode Han database.
class PinyinDictionary {
 public:
  static constexpr const char* SyllablesAsset = "Assets/GameMain/GMResources/Pinyin/Syllables.txt";
  static constexpr const char* ReadingsAsset = "Assets/GameMain/GMResources/Pinyin/HanReadings.txt";

  // Reads both files of the package; false with the reason when one is missing or empty.
  bool Load(const std::string& packageDir, std::string& error);
  // From texts, for tests and tools: the syllable list, and "字<TAB>today's readings"
  // lines, optionally followed by "<TAB>other readings".
  void LoadFromText(std::string_view syllables, std::string_view readings);

  bool IsSyllable(const std::string& keys) const { return syllables_.contains(keys); }
  // Every reading of one character (from any field of the database) as a keyboard types
  // them ("hang", "heng", "xing"), each once; empty for a character the database does
  // not read.
  std::vector<std::string> KeyReadings(char32_t character) const;
  // Its readings as written, with tone marks, today's first ("háng", "héng", "xíng",
  // then "hàng", "xìng").
  std::vector<std::string> TonedReadings(char32_t character) const;
  // Only those of today's standard dictionary (or, for a character it lacks, of the
  // older ones): what a character is read as in school.
  std::vector<std::string> TodayReadings(char32_t character) const;
  // A character read `keys` today, and that reading ("师", "shī"): one of the common
  // block read so alone where there is one, the first by code point, so the choice is
  // the same each run. Nothing when no character is read so.
  std::optional<std::pair<std::string, std::string>> CharacterReading(const std::string& keys) const;
  bool Loaded() const { return !syllables_.empty(); }

  // "lǜ" -> "lv", "Píng" -> "ping", "guo3" -> "guo": tone marks and digits dropped, ü as v.
  static std::string ToKeys(std::string_view pinyin);

 private:
  std::set<std::string> syllables_;
  std::unordered_map<char32_t, std::vector<std::string>> readings_, toned_;
  std::unordered_map<char32_t, size_t> todayCount_;  // how many of toned_ are today's
};

// True for a code point of the CJK ideograph blocks (unified, extensions, compatibility).
bool IsHanCharacter(char32_t c);

}  // namespace Vaskel
