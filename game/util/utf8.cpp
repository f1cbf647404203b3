/*
 * Splits UTF-8 into code points, encodes single ones and validates text. SplitUtf8 drives
 * DecodeOne over the bytes, and IsValidUtf8 looks for invalid pieces in its result. The pieces are
 * views, so the source text must outlive them.
 */
#include "util/utf8.h"

namespace Vaskel {

namespace {
// Decodes one sequence at `i`; answers its length, 0 when the bytes are not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeOne(std::string_view s, size_t i, char32_t& out) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t len;
  char32_t cp;
  if (c < 0x80) {
    out = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Indexed by length, the smallest value that needs that many bytes: C0 80 decodes to 0, below
  // 0x80, and is refused.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}
}  // namespace

std::vector<Utf8Char> SplitUtf8(std::string_view text) {
  std::vector<Utf8Char> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    size_t len = DecodeOne(text, i, cp);
    if (len == 0) {
      out.push_back({U'\uFFFD', text.substr(i, 1), false});
      // Skipping just one byte lets decoding resume at the next: E4 41 gives one invalid byte,
      // then 'A'.
      i += 1;
    } else {
      out.push_back({cp, text.substr(i, len), true});
      i += len;
    }
  }
  return out;
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
std::string EncodeUtf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

bool IsValidUtf8(std::string_view text) {
  for (const auto& c : SplitUtf8(text))
    if (!c.valid) return false;
  return true;
}

}  // namespace Vaskel
