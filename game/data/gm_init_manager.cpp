/*
 * Answers start values by key, with the numeric getters parsing what GetString returns.
 */
#include "data/gm_init_manager.h"

#include "data/game_tables.h"

namespace Vaskel {

const GMInitInfo* GMInitManager::FindInitInfo(std::string_view key) const { return FindFirstRowByKey<GMInitInfo>(key); }

std::string GMInitManager::GetString(std::string_view key) const {
  const GMInitInfo* info = FindInitInfo(key);
  return info ? info->Value : "0";
}

int GMInitManager::GetInt(std::string_view key) const {
  // Text that yields no int, such as "abc", also ends as 0, so callers cannot tell it from a
  // stored zero.
  return ParseNamedInt("GMInitManager", key, GetString(key)).value_or(0);
}

float GMInitManager::GetFloat(std::string_view key) const {
  return ParseNamedFloat("GMInitManager", key, GetString(key)).value_or(0.0f);
}

}  // namespace Vaskel
