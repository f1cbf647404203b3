#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Vaskel {

class StringExt {
 public:
  static bool IsNullOrEmpty(const std::string* text) { return text == nullptr || text->empty(); }
  static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
  // Indices are counted in characters (code points), as every text index of the game is.
  static std::vector<int> AllIndexOf(std::string_view text, char32_t character);
  // Removes ASCII and Unicode white space (including the ideographic space U+3000).
  static std::string RemoveWhitespace(std::string_view text);
  static bool IsWhitespace(char32_t c);
};

}  // namespace Vaskel
