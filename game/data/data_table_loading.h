#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/data_table_loader.h"

namespace Vaskel {

// What LoadDataTable needs before it asks the data table manager for a table: the
// row class and the optional table name part.
struct ResolvedDataTable {
  const DataRowType* rowType = nullptr;
  std::string tableName;  // empty: the unnamed table of the row class
};

namespace DataTableExtension {
// Applies the name rules of LoadDataTable and logs its warning when a rule refuses
// the name ("Data table name is invalid." or the missing row class).
std::optional<ResolvedDataTable> ResolveDataTable(std::string_view dataTableName);
}  // namespace DataTableExtension

}  // namespace Vaskel
