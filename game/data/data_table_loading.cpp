#include "data/data_table_loading.h"

#include "engine/log.h"
#include "framework/data_table.h"

namespace Vaskel::DataTableExtension {

std::optional<ResolvedDataTable> ResolveDataTable(std::string_view dataTableName) {
  auto name = SplitDataTableName(dataTableName);
  if (!name) {
    vk::engine::Log::Warning(InvalidNameWarning);
    return std::nullopt;
  }
  const DataRowType* type = FindDataRowTypeByClassName(name->ClassName());
  if (!type) {
    vk::engine::Log::Warning(MissingRowTypeWarning(name->ClassName()));
    return std::nullopt;
  }
  return ResolvedDataTable{type, name->tableName};
}

bool LoadDataTable(vk::fw::DataTableComponent& dataTableComponent, std::string_view dataTableName,
                   const std::string& dataTableAssetName, vk::engine::UserData userData) {
  auto resolved = ResolveDataTable(dataTableName);
  if (!resolved) return false;
  // Creating over an existing table would leave the first read's rows to be replaced
  // under whoever already holds them, so a second load of one name is refused.
  if (resolved->rowType->findTable(dataTableComponent, resolved->tableName)) {
    vk::engine::Log::Warning("Data table '" + std::string(dataTableName) + "' is already loaded or loading.");
    return false;
  }
  vk::fw::DataTableBase* table = resolved->rowType->createTable(dataTableComponent, resolved->tableName);
  if (!table) return false;
  table->ReadData(dataTableAssetName, DataTableAssetPriority, std::move(userData));
  return true;
}

}  // namespace Vaskel::DataTableExtension
