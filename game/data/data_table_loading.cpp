#include "data/data_table_loading.h"

#include "engine/log.h"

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

}  // namespace Vaskel::DataTableExtension
