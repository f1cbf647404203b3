#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Vaskel {

// A syllable's letters split the way first-grade books spell it out: the initial, the
// medial i, u or ü of a three-part spelling (g + u + a), and the final. Letters are the
// typed ones (ü as v). Any part may be empty: "a" is a final alone, "b" an initial alone.
struct SyllableParts {
  std::string initial, medial, final;
};

// The 23 initials of the books, y and w among them, longest first where they share a
// letter (zh before z).
bool IsInitial(std::string_view letters);
// The 24 finals of the books as typed, and "ue" / "un" / "uan", which write üe, ün and
// üan after j, q, x and y.
bool IsFinal(std::string_view letters);
SyllableParts SplitSyllableParts(std::string_view letters);

// How the books name an initial aloud, in tone numbers: b as "bo1", zh as "zhi1".
// Nothing for letters that are no initial.
std::optional<std::string> InitialName(std::string_view initial);

// A toned spelling as the voice is handed it: its letters and the tone as a number,
// 5 for the neutral tone ("lǜ" → "lv4", "ma" → "ma5"). Empty when it does not parse.
std::string ToneNumbered(std::string_view toned);

// Empty when the letters or the toned spelling keep the dots of ü after j, q, x or y,
// where the books drop them; else what is wrong.
std::string CheckUmlautRule(std::string_view letters, std::string_view toned);

}  // namespace Vaskel
