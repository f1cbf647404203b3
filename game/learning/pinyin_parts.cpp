#include "learning/pinyin_parts.h"

#include <array>

#include "learning/tone_marks.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {
constexpr std::array<std::string_view, 23> kInitials = {"zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g",
                                                        "k",  "h",  "j",  "q", "x", "r", "z", "c", "s", "y", "w"};
// Said as the books say them: bō pō mō fó, dé tè nè lè, gē kē hē, jī qī xī, zhī chī shī
// rì, zī cì sī, yī wū.
constexpr std::array<std::string_view, 23> kInitialNames = {
    "zhi1", "chi1", "shi1", "bo1", "po1", "mo1", "fo2", "de2", "te4", "ne4", "le4", "ge1",
    "ke1",  "he1",  "ji1",  "qi1", "xi1", "ri4", "zi1", "ci4", "si1", "yi1", "wu1"};
constexpr std::array<std::string_view, 27> kFinals = {"a",  "o",  "e",  "i",  "u",  "v",   "ai",  "ei",  "ui",
                                                      "ao", "ou", "iu", "ie", "ve", "er",  "an",  "en",  "in",
                                                      "un", "vn", "ang", "eng", "ing", "ong", "ue", "uan", "van"};

bool DropsDots(char initial) { return initial == 'j' || initial == 'q' || initial == 'x' || initial == 'y'; }
}  // namespace

bool IsInitial(std::string_view letters) {
  for (auto i : kInitials)
    if (i == letters) return true;
  return false;
}

bool IsFinal(std::string_view letters) {
  for (auto f : kFinals)
    if (f == letters) return true;
  return false;
}

SyllableParts SplitSyllableParts(std::string_view letters) {
  SyllableParts parts;
  std::string_view rest = letters;
  for (auto i : kInitials)
    if (rest.starts_with(i)) {
      parts.initial = i;
      rest.remove_prefix(i.size());
      break;
    }
  // "uan" after j, q, x and y is ü + an, two parts the books still spell as three.
  const bool wholeFinal = IsFinal(rest) && !(rest == "uan" || rest == "van");
  if (!wholeFinal && rest.size() > 1 && (rest[0] == 'i' || rest[0] == 'u' || rest[0] == 'v') && IsFinal(rest.substr(1))) {
    parts.medial = rest.substr(0, 1);
    rest.remove_prefix(1);
  }
  parts.final = rest;
  return parts;
}

std::optional<std::string> InitialName(std::string_view initial) {
  for (size_t k = 0; k < kInitials.size(); ++k)
    if (kInitials[k] == initial) return std::string(kInitialNames[k]);
  return std::nullopt;
}

std::string ToneNumbered(std::string_view toned) {
  std::string error;
  auto parsed = ParseToned(toned, error);
  if (!parsed || parsed->keys.empty()) return {};
  return parsed->keys + std::to_string(parsed->tone == 0 ? 5 : parsed->tone);
}

std::string CheckUmlautRule(std::string_view letters, std::string_view toned) {
  if (letters.size() > 1 && DropsDots(letters[0]) && letters[1] == 'v')
    return "\"" + std::string(letters) + "\" keeps the dots of ü after " + letters[0] + "; the books type u";
  const auto chars = SplitUtf8(toned);
  if (chars.size() > 1 && chars[0].codePoint < 0x80 && DropsDots(static_cast<char>(chars[0].codePoint))) {
    const char32_t c = chars[1].codePoint;
    if (c == U'ü' || c == U'ǖ' || c == U'ǘ' || c == U'ǚ' || c == U'ǜ')
      return "\"" + std::string(toned) + "\" keeps the dots of ü after " + static_cast<char>(chars[0].codePoint) +
             "; the books write u";
  }
  return {};
}

}  // namespace Vaskel
