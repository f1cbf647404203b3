#include "engine/json_nesting.h"

namespace vk::engine {

std::optional<std::size_t> FindJsonNestingPast(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped byte cannot end the string
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return i;
        break;
      case ']':
      case '}':
        // A stray closer makes the text invalid anyway; never let it buy extra depth.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

std::string JsonNestingError(std::string_view text, int limit) {
  auto at = FindJsonNestingPast(text, limit);
  if (!at) return {};
  return "JSON nested deeper than " + std::to_string(limit) + " levels at byte " + std::to_string(*at);
}

}  // namespace vk::engine
