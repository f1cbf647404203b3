#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/data_table.h"
#include "startup/game_entry_base.h"

namespace Vaskel {

// The loaded table of a row class in the registry's data table manager; nullptr before
// the start-up has loaded it (or when there is no manager at all).
template <class Row>
const vk::fw::DataTable<Row>* GetGameTable(std::string_view tableName = "") {
  auto* manager = GameEntryBase::DataTable();
  return manager ? manager->GetDataTable<Row>(tableName) : nullptr;
}

// The first row, in the table's order, whose Key column equals `key` exactly.
template <class Row>
const Row* FindFirstRowByKey(std::string_view key) {
  const auto* table = GetGameTable<Row>();
  if (!table) return nullptr;
  for (const Row* row : table->GetAllDataRows())
    if (row->Key == key) return row;
  return nullptr;
}

// The number behind a named text value of a lookup service. A text that is not a
// number is logged with the service, key and text, and counts as 0, so one bad cell
// cannot stop the caller.
std::optional<int> ParseNamedInt(std::string_view service, std::string_view key, std::string_view text);
std::optional<float> ParseNamedFloat(std::string_view service, std::string_view key, std::string_view text);

}  // namespace Vaskel
