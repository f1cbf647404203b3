#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Vaskel {

// The voice reads tone-number pinyin exactly, where it reads characters without their
// context (银行 with xíng, 妈妈 with two full tones), so it is handed what the tiles show:
// "lǜ" -> "lv4", "ma" -> "ma5", "yí" -> "yi2". Empty for what is no toned syllable.
std::string VoiceSyllable(std::string_view toned);

// A toned spelling ("wǒ|qù|yín|háng", the verse's marks kept) as the voice's syllables,
// one per syllable of the spelling; empty when any syllable is not pinyin, so the caller
// never hands the voice a text that is half right.
std::vector<std::string> VoiceSyllables(std::string_view tonedSpelling);

// The syllables said as one text: "wo3 qu4 yin2 hang2".
std::string VoiceText(const std::vector<std::string>& syllables);

// What the voice says of a level: the whole at its start, and one part as each
// syllable is done.
struct SpokenText {
  std::string whole;
  std::vector<std::string> parts;
};
// The toned spelling's syllables; for a text without one (or one that is no pinyin),
// its characters as before, since the voice's own reading is the best left then.
SpokenText SpokenLevel(std::string_view text, std::string_view tonedSpelling);

}  // namespace Vaskel
