/*
 * Looks rows up in the loaded data tables afresh on each call and keeps no state between calls.
 * The optional-returning readers share one table lookup that logs a table it can't find, while the
 * single hero lookup asks the table component directly and logs nothing.
 */
#include "profile/profile_tables.h"

#include "data/gm_init_info.h"
#include "data/gm_init_manager.h"
#include "framework/data_table.h"
#include "startup/game_entry_base.h"
#include "util/gm_debug.h"

namespace Vaskel::ProfileTables {

namespace {

template <class Row>
vk::fw::DataTable<Row>* Table() {
  auto* tables = GameEntryBase::DataTable();
  auto* table = tables ? tables->GetDataTable<Row>() : nullptr;
  if (!table) GMDebug::Error("data table \"" + std::string(Row::TableName) + "\" is not loaded");
  return table;
}

template <class Row>
std::optional<std::vector<Row>> AllRows() {
  auto* table = Table<Row>();
  if (!table) return std::nullopt;
  std::vector<Row> rows;
  // The caller gets copies of the rows, not pointers into the table.
  for (const Row* row : table->GetAllDataRows()) rows.push_back(*row);
  return rows;
}

}  // namespace

std::optional<int> InitInt(std::string_view key) {
  // Checked before the key, so a missing table is logged as that and not as a missing row.
  if (!Table<GMInitInfo>()) return std::nullopt;
  const auto& init = GMInitManager::Instance();
  if (!init.FindInitInfo(key)) {
    GMDebug::Error("InitInfo has no row with the key \"" + std::string(key) + "\"");
    return std::nullopt;
  }
  return init.GetInt(key);
}

std::optional<std::vector<GMPlayerExpInfo>> PlayerExpRows() { return AllRows<GMPlayerExpInfo>(); }
std::optional<std::vector<GMHeroInfo>> HeroRows() { return AllRows<GMHeroInfo>(); }

const GMHeroInfo* HeroRow(int id) {
  auto* tables = GameEntryBase::DataTable();
  auto* table = tables ? tables->GetDataTable<GMHeroInfo>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

}  // namespace Vaskel::ProfileTables
