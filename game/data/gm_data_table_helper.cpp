/*
 * Feeds each record or line of a table asset to the table's AddDataRow and stops at the first
 * refusal. Rows added before that are not taken back here, and data without rows succeeds.
 */
#include "data/gm_data_table_helper.h"

#include "data/data_table_extension.h"
#include "data/data_table_loader.h"

namespace Vaskel {

bool GMDataTableHelper::ParseData(vk::fw::DataTableBase& table, std::string_view assetName,
                                  std::span<const uint8_t> data, std::string& error) {
  std::string rowError;
  if (IsBinaryTableAsset(assetName)) {
    std::string framingError;
    const bool ok = DataTableExtension::ForEachBinaryRow(
        data,
        [&](int index, std::span<const uint8_t> row) {
          if (table.AddDataRow(row, rowError)) return true;
          error = "row " + std::to_string(index) + ", " + rowError;
          return false;
        },
        framingError);
    // framingError stays empty when AddDataRow refused a row, so the row message already in error
    // is not overwritten.
    if (!ok && !framingError.empty()) error = framingError;
    return ok;
  }
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  return DataTableExtension::ForEachTextRow(text, [&](int line, std::string_view row) {
    if (table.AddDataRow(row, rowError)) return true;
    error = "line " + std::to_string(line) + ", " + rowError;
    return false;
  });
}

}  // namespace Vaskel
