#pragma once
#include <string>
#include <vector>

#include "util/utf8.h"

namespace Vaskel::test {

// One key per character (code point) of the text.
inline std::vector<std::string> SplitKeys(const std::string& text) {
  std::vector<std::string> keys;
  for (const auto& c : SplitUtf8(text)) keys.emplace_back(c.bytes);
  return keys;
}

}  // namespace Vaskel::test
