#include "learning/tone_marks.h"

#include <array>
#include <utility>

#include "util/utf8.h"

namespace Vaskel {

namespace {
struct Marked {
  char32_t code;
  char base;  // 'v' for ü
  int tone;
};
// The tone-marked vowels of pinyin, and plain ü.
constexpr std::array<Marked, 25> kMarked = {{
    {U'ā', 'a', 1}, {U'á', 'a', 2}, {U'ǎ', 'a', 3}, {U'à', 'a', 4}, {U'ō', 'o', 1}, {U'ó', 'o', 2}, {U'ǒ', 'o', 3},
    {U'ò', 'o', 4}, {U'ē', 'e', 1}, {U'é', 'e', 2}, {U'ě', 'e', 3}, {U'è', 'e', 4}, {U'ī', 'i', 1}, {U'í', 'i', 2},
    {U'ǐ', 'i', 3}, {U'ì', 'i', 4}, {U'ū', 'u', 1}, {U'ú', 'u', 2}, {U'ǔ', 'u', 3}, {U'ù', 'u', 4}, {U'ǖ', 'v', 1},
    {U'ǘ', 'v', 2}, {U'ǚ', 'v', 3}, {U'ǜ', 'v', 4}, {U'ü', 'v', 0},
}};

bool IsTextMark(char32_t c) {
  return c == U'，' || c == U'。' || c == U'？' || c == U'！' || c == U',' || c == U'.' || c == U'?' || c == U'!';
}
bool IsVowel(char c) { return c == 'a' || c == 'o' || c == 'e' || c == 'i' || c == 'u' || c == 'v'; }
}  // namespace

std::optional<TonedSyllable> ParseToned(std::string_view toned, std::string& error) {
  TonedSyllable out;
  for (const auto& ch : SplitUtf8(toned)) {
    if (IsTextMark(ch.codePoint)) continue;
    if (ch.codePoint >= U'a' && ch.codePoint <= U'z') {
      out.keys += static_cast<char>(ch.codePoint);
      continue;
    }
    const Marked* m = nullptr;
    for (const auto& k : kMarked)
      if (k.code == ch.codePoint) m = &k;
    if (!m) {
      error = "\"" + std::string(ch.bytes) + "\" is no letter of pinyin";
      return std::nullopt;
    }
    if (m->tone) {
      if (out.markIndex >= 0) {
        error = "two tone marks";
        return std::nullopt;
      }
      out.tone = m->tone;
      out.markIndex = static_cast<int>(out.keys.size());
    }
    out.keys += m->base;
  }
  return out;
}

int ToneMarkIndex(std::string_view keys) {
  if (auto a = keys.find('a'); a != std::string_view::npos) return static_cast<int>(a);
  if (auto oe = keys.find_first_of("oe"); oe != std::string_view::npos) return static_cast<int>(oe);
  if (auto iu = keys.find("iu"); iu != std::string_view::npos) return static_cast<int>(iu + 1);
  if (auto ui = keys.find("ui"); ui != std::string_view::npos) return static_cast<int>(ui + 1);
  for (size_t i = keys.size(); i-- > 0;)
    if (IsVowel(keys[i])) return static_cast<int>(i);
  return -1;
}

std::string CheckToned(std::string_view keys, std::string_view toned) {
  std::string error;
  auto parsed = ParseToned(toned, error);
  if (!parsed) return error;
  std::string bare;
  for (const auto& ch : SplitUtf8(keys))
    if (!IsTextMark(ch.codePoint)) bare += ch.bytes;
  if (parsed->keys != bare) return "spells \"" + parsed->keys + "\", not \"" + bare + "\"";
  if (parsed->markIndex >= 0 && parsed->markIndex != ToneMarkIndex(bare))
    return "the tone mark is not on the vowel pinyin puts it on";
  return {};
}

std::optional<int> WrittenTone(std::string_view written) {
  // Upper-case marked vowels, which the level texts never use but a parent may.
  static constexpr std::array<std::pair<char32_t, int>, 20> kUpper = {{
      {U'Ā', 1}, {U'Á', 2}, {U'Ǎ', 3}, {U'À', 4}, {U'Ō', 1}, {U'Ó', 2}, {U'Ǒ', 3}, {U'Ò', 4}, {U'Ē', 1}, {U'É', 2},
      {U'Ě', 3}, {U'È', 4}, {U'Ī', 1}, {U'Í', 2}, {U'Ǐ', 3}, {U'Ì', 4}, {U'Ū', 1}, {U'Ú', 2}, {U'Ǔ', 3}, {U'Ù', 4},
  }};
  static constexpr std::array<std::pair<char32_t, int>, 8> kOther = {{
      {U'Ǖ', 1}, {U'Ǘ', 2}, {U'Ǚ', 3}, {U'Ǜ', 4}, {0x0304, 1}, {0x0301, 2}, {0x030C, 3}, {0x0300, 4},
  }};
  if (!written.empty() && written.back() >= '0' && written.back() <= '5') {
    const int digit = written.back() - '0';
    return digit == 5 ? 0 : digit;
  }
  for (const auto& ch : SplitUtf8(written)) {
    for (const auto& m : kMarked)
      if (m.code == ch.codePoint && m.tone) return m.tone;
    for (const auto& [code, tone] : kUpper)
      if (code == ch.codePoint) return tone;
    for (const auto& [code, tone] : kOther)
      if (code == ch.codePoint) return tone;
  }
  return std::nullopt;
}

std::string MarkTone(std::string_view keys, int tone) {
  const int at = tone >= 1 && tone <= 4 ? ToneMarkIndex(keys) : -1;
  std::string out;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    const char c = keys[static_cast<size_t>(i)];
    const int want = i == at ? tone : 0;
    const Marked* found = nullptr;
    if (i == at || c == 'v')
      for (const auto& m : kMarked)
        if (m.base == c && m.tone == want) found = &m;
    if (found) out += EncodeUtf8(found->code);
    else out += c;
  }
  return out;
}

std::vector<std::string> DisplayLetters(std::string_view keys, std::string_view toned) {
  std::vector<std::string> typed, shown;
  for (const auto& ch : SplitUtf8(keys)) typed.emplace_back(ch.bytes);
  for (const auto& ch : SplitUtf8(toned)) shown.emplace_back(ch.bytes);
  if (toned.empty() || shown.size() != typed.size() || !CheckToned(keys, toned).empty()) return typed;
  return shown;
}

}  // namespace Vaskel
