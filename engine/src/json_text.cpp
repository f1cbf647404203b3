#include "engine/json_fields.h"
#include "engine/json_nesting.h"

namespace vk::engine {

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
  if (auto deep = JsonNestingError(text); !deep.empty()) {
    error = "invalid JSON: " + deep;
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    error = "invalid JSON at byte " + std::to_string(e.byte) + ": " + e.what();
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e999") is an out-of-range error, not a parse error.
    error = std::string("invalid JSON: ") + e.what();
    return false;
  }
}

}  // namespace vk::engine
