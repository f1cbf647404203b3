#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Vaskel {

// A "character" of a text is one Unicode code point everywhere in the game; these
// helpers split UTF-8 into code points without ever cutting one apart.
struct Utf8Char {
  char32_t codePoint = 0;  // U+FFFD for a byte that does not start a valid sequence
  std::string_view bytes;  // the bytes of this character in the source text
  bool valid = true;
};

std::vector<Utf8Char> SplitUtf8(std::string_view text);
std::string EncodeUtf8(char32_t codePoint);
bool IsValidUtf8(std::string_view text);

}  // namespace Vaskel
