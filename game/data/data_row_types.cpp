#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"

namespace Vaskel {

namespace {
template <class Row>
bool CompileTable(std::string_view assetName, std::span<const uint8_t> data, std::vector<uint8_t>& binary,
                  int& rowCount, std::string& error) {
  // Rows are gathered locally, so a failed load leaves binary and rowCount untouched.
  std::vector<Row> rows;
  if (!LoadTableRows(assetName, data, rows, error)) return false;
  binary = WriteBinaryTable(rows);
  rowCount = static_cast<int>(rows.size());
  return true;
}

template <class Row>
vk::fw::DataTableBase* CreateTable(vk::fw::DataTableComponent& manager, const std::string& tableName) {
  return manager.CreateDataTable<Row>(tableName);
}

template <class Row>
vk::fw::DataTableBase* FindTable(const vk::fw::DataTableComponent& manager, std::string_view tableName) {
  return manager.GetDataTable<Row>(tableName);
}

std::vector<DataRowType> BuildTypes() {
  std::vector<DataRowType> types;
  auto add = [&]<class Row>() {
    static const std::string className = std::string(DataTableExtension::DataRowClassPrefixName) + std::string(Row::TableName);
    types.push_back({className, Row::TableName, &CompileTable<Row>, &CreateTable<Row>, &FindTable<Row>});
  };
  ForEachDataRowClass([&]<class Row>() { add.template operator()<Row>(); });
  add.template operator()<GMMusicInfo>();
  add.template operator()<GMLessonInfo>();
  return types;
}
}  // namespace

const std::vector<DataRowType>& DataRowTypes() {
  static const std::vector<DataRowType> types = BuildTypes();
  return types;
}

// The result points into the static list and stays valid; an unknown name gives nullptr.
const DataRowType* FindDataRowTypeByClassName(std::string_view className) {
  for (const auto& type : DataRowTypes())
    if (type.className == className) return &type;
  return nullptr;
}

}  // namespace Vaskel
