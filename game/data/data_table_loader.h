#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/data_columns.h"
#include "data/data_table_extension.h"
#include "framework/data_table.h"

namespace Vaskel {

// A table asset whose name ends in ".bytes" is the binary form; anything else is text.
inline bool IsBinaryTableAsset(std::string_view assetName) { return assetName.ends_with(".bytes"); }

// The framing of both file forms, independent of any table storage: calls
// onRow(where, row) for each row parsed from the asset, where is "line N" (text) or
// "row N" (binary). A row that does not parse stops the table with an error naming
// the asset, the row and the column.
template <class Row, class OnRow>
bool ParseTableRows(std::string_view assetName, std::span<const uint8_t> data, OnRow&& onRow, std::string& error) {
  std::string rowError;
  auto fail = [&](const std::string& where) {
    error = std::string(assetName) + " " + where + ", " + rowError;
    return false;
  };
  if (IsBinaryTableAsset(assetName)) {
    std::string framingError;
    bool ok = DataTableExtension::ForEachBinaryRow(
        data,
        [&](int index, std::span<const uint8_t> bytes) {
          Row row;
          const std::string where = "row " + std::to_string(index);
          if (!ParseBinaryRow(row, bytes, rowError)) return fail(where);
          return onRow(where, std::move(row));
        },
        framingError);
    if (!ok && !framingError.empty()) error = std::string(assetName) + " " + framingError;
    return ok;
  }
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  return DataTableExtension::ForEachTextRow(text, [&](int line, std::string_view rowText) {
    Row row;
    const std::string where = "line " + std::to_string(line);
    if (!ParseTextRow(row, rowText, rowError)) return fail(where);
    return onRow(where, std::move(row));
  });
}

// Reads a whole table into rows, refusing a repeated id.
template <class Row>
bool LoadTableRows(std::string_view assetName, std::span<const uint8_t> data, std::vector<Row>& rows,
                   std::string& error) {
  std::vector<Row> parsed;
  std::unordered_map<int, std::string> seen;
  bool ok = ParseTableRows<Row>(
      assetName, data,
      [&](const std::string& where, Row row) {
        auto [it, added] = seen.emplace(row.Id(), where);
        if (!added) {
          error = std::string(assetName) + " " + where + ", column Id: id " + std::to_string(row.Id()) +
                  " repeats the row of " + it->second;
          return false;
        }
        parsed.push_back(std::move(row));
        return true;
      },
      error);
  if (ok) rows = std::move(parsed);
  return ok;
}

template <class Row>
std::vector<uint8_t> WriteBinaryTable(const std::vector<Row>& rows) {
  BinaryWriter writer;
  for (const Row& row : rows) WriteBinaryRecord(row, writer);
  return std::move(writer.Bytes());
}

// A row class known by its class name, for the table compiler and for the table
// name rules of the start-up.
struct DataRowType {
  std::string_view className;  // "Vaskel.GMHeroInfo"
  std::string_view rowName;    // "HeroInfo"
  // Parses a table asset of this row class and writes its binary form.
  bool (*compileTable)(std::string_view assetName, std::span<const uint8_t> data, std::vector<uint8_t>& binary,
                       int& rowCount, std::string& error);
  // The table of this row class in a data table manager: made (nullptr when one of that
  // name exists already) or found (nullptr when there is none).
  vk::fw::DataTableBase* (*createTable)(vk::fw::DataTableComponent& manager, const std::string& tableName);
  vk::fw::DataTableBase* (*findTable)(const vk::fw::DataTableComponent& manager, std::string_view tableName);
};

const std::vector<DataRowType>& DataRowTypes();
const DataRowType* FindDataRowTypeByClassName(std::string_view className);

}  // namespace Vaskel
