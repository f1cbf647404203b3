#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/gm_hero_info.h"
#include "data/gm_player_exp_info.h"

namespace Vaskel {

// The profile's reads of the loaded data tables. Each answers nothing (and logs what
// is missing) when the table has not been loaded, so a caller can tell a missing table
// from a zero in it.
namespace ProfileTables {
// The init table's integer under `key` through GMInitManager; nullopt (logged) when the
// table is not loaded or has no such row, where the manager alone would answer 0.
std::optional<int> InitInt(std::string_view key);
// Every row in id order; nullopt when the table is not loaded.
std::optional<std::vector<GMPlayerExpInfo>> PlayerExpRows();
std::optional<std::vector<GMHeroInfo>> HeroRows();
const GMHeroInfo* HeroRow(int id);
}  // namespace ProfileTables

}  // namespace Vaskel
