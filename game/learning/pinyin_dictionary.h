#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // From texts, for tests and tools: the syllable list, and "字<TAB>reading reading" lines.
  void LoadFromText(std::string_view syllables, std::string_view readings);

  bool IsSyllable(const std::string& keys) const { return syllables_.contains(keys); }
  // The readings of one character as a keyboard types them ("xing", "hang"), each once;
  // empty for a character the database does not read.
  std::vector<std::string> KeyReadings(char32_t character) const;
  // Its readings as written, with tone marks ("háng", "xíng"), in the file's order.
  std::vector<std::string> TonedReadings(char32_t character) const;
  bool Loaded() const { return !syllables_.empty(); }

  // "lǜ" -> "lv", "Píng" -> "ping", "guo3" -> "guo": tone marks and digits dropped, ü as v.
  static std::string ToKeys(std::string_view pinyin);

 private:
  std::set<std::string> syllables_;
  std::unordered_map<char32_t, std::vector<std::string>> readings_, toned_;
};

// True for a code point of the CJK ideograph blocks (unified, extensions, compatibility).
bool IsHanCharacter(char32_t c);

}  // namespace Vaskel
