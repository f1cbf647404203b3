#pragma once
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "data/data_table_extension.h"
#include "data/data_table_loader.h"
#include "framework/data_table.h"
#include "startup/game_entry.h"

namespace Vaskel::test {

// Replaces every row of the running game's table of Row with `rows`, through the same
// binary form the game loads, for cases the authored table does not show.
template <class Row>
::testing::AssertionResult ReplaceRows(const std::vector<Row>& rows) {
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<Row>() : nullptr;
  if (!table) return ::testing::AssertionFailure() << "no table " << Row::TableName;
  table->RemoveAllDataRows();
  std::string error;
  const auto bytes = WriteBinaryTable(rows);
  const bool ok = DataTableExtension::ForEachBinaryRow(
      bytes, [&](int, std::span<const uint8_t> row) { return table->AddDataRow(row, error); }, error);
  if (!ok) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

}  // namespace Vaskel::test
