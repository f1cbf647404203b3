#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/data_table_loader.h"
#include "engine/user_data.h"

namespace vk::fw {
class DataTableComponent;
}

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

// Creates the table the name stands for ("HeroInfo" -> rows of GMHeroInfo; "HeroInfo_X"
// -> the table "X" of GMHeroInfo) and starts reading `dataTableAssetName` through the
// resource manager at the data-table priority. The outcome arrives later as the
// manager's load success or failure event carrying `userData`. False, with a warning
// logged and no event to come, when the name is refused or a table of that name
// already exists.
bool LoadDataTable(vk::fw::DataTableComponent& dataTableComponent, std::string_view dataTableName,
                   const std::string& dataTableAssetName, vk::engine::UserData userData = {});
}  // namespace DataTableExtension

}  // namespace Vaskel
