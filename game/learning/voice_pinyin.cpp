#include "learning/voice_pinyin.h"

#include "learning/pinyin_dictionary.h"
#include "learning/tone_marks.h"
#include "util/utf8.h"

namespace Vaskel {

std::string VoiceSyllable(std::string_view toned) {
  std::string error;
  auto parsed = ParseToned(toned, error);
  if (!parsed || parsed->keys.empty()) return {};
  for (char c : parsed->keys)
    if (c < 'a' || c > 'z') return {};
  // The neutral tone is written without a mark and read as the fifth.
  return parsed->keys + std::to_string(parsed->tone == 0 ? 5 : parsed->tone);
}

std::vector<std::string> VoiceSyllables(std::string_view tonedSpelling) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= tonedSpelling.size()) {
    size_t bar = tonedSpelling.find('|', start);
    if (bar == std::string_view::npos) bar = tonedSpelling.size();
    std::string syllable = VoiceSyllable(tonedSpelling.substr(start, bar - start));
    if (syllable.empty()) return {};
    out.push_back(std::move(syllable));
    start = bar + 1;
  }
  return out;
}

std::string VoiceText(const std::vector<std::string>& syllables) {
  std::string out;
  for (const auto& s : syllables) out += (out.empty() ? "" : " ") + s;
  return out;
}

SpokenText SpokenLevel(std::string_view text, std::string_view tonedSpelling) {
  SpokenText out;
  if (!tonedSpelling.empty()) out.parts = VoiceSyllables(tonedSpelling);
  if (!out.parts.empty()) {
    out.whole = VoiceText(out.parts);
    return out;
  }
  for (const auto& ch : SplitUtf8(text))
    if (IsHanCharacter(ch.codePoint)) out.parts.emplace_back(ch.bytes);
  out.whole = std::string(text);
  return out;
}

}  // namespace Vaskel
