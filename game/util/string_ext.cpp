/*
 * Works on UTF-8 text through the pieces SplitUtf8 returns, so positions count code points, and a
 * byte that is not valid UTF-8 matches nothing yet still takes up an index.
 */
#include "util/string_ext.h"

#include "util/utf8.h"

namespace Vaskel {

bool StringExt::IsWhitespace(char32_t c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::vector<int> StringExt::AllIndexOf(std::string_view text, char32_t character) {
  std::vector<int> out;
  int index = 0;
  for (const auto& c : SplitUtf8(text)) {
    if (c.valid && c.codePoint == character) out.push_back(index);
    ++index;
  }
  return out;
}

// Bytes that are not valid UTF-8 are copied through unchanged.
std::string StringExt::RemoveWhitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const auto& c : SplitUtf8(text))
    if (!(c.valid && IsWhitespace(c.codePoint))) out += c.bytes;
  return out;
}

}  // namespace Vaskel
