#include "profile/profile_tables.h"

#include <charconv>

#include "data/gm_init_info.h"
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
  for (const Row* row : table->GetAllDataRows()) rows.push_back(*row);
  return rows;
}

}  // namespace

std::optional<std::string> InitValue(std::string_view key) {
  auto* table = Table<GMInitInfo>();
  if (!table) return std::nullopt;
  for (const GMInitInfo* row : table->GetAllDataRows())
    if (row->Key == key) return row->Value;
  GMDebug::Error("InitInfo has no row with the key \"" + std::string(key) + "\"");
  return std::nullopt;
}

std::optional<int> InitInt(std::string_view key) {
  auto text = InitValue(key);
  if (!text) return std::nullopt;
  int v = 0;
  auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  if (text->empty() || ec != std::errc() || ptr != text->data() + text->size()) {
    GMDebug::Error("InitInfo \"" + std::string(key) + "\" is \"" + *text + "\", not an integer");
    return std::nullopt;
  }
  return v;
}

std::optional<std::vector<GMPlayerExpInfo>> PlayerExpRows() { return AllRows<GMPlayerExpInfo>(); }
std::optional<std::vector<GMHeroInfo>> HeroRows() { return AllRows<GMHeroInfo>(); }

const GMHeroInfo* HeroRow(int id) {
  auto* tables = GameEntryBase::DataTable();
  auto* table = tables ? tables->GetDataTable<GMHeroInfo>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

}  // namespace Vaskel::ProfileTables
