#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace Vaskel {

namespace DataTableExtension {

inline constexpr std::string_view DataRowClassPrefixName = "Vaskel.GM";
inline constexpr char DataSplitSeparators = '\t';
inline constexpr char DataTrimSeparators = '"';
inline constexpr int DataTableAssetPriority = 100;

// Cell conversions. "." is the decimal point whatever the process locale, because
// the tables are authored once and read on every device.
std::optional<int> ParseInt(std::string_view cell);
std::optional<float> ParseFloat(std::string_view cell);
std::optional<bool> ParseBool(std::string_view cell);

// Comma-separated components for column types the current tables do not use.
std::optional<vk::engine::Vec2> ParseVector2(std::string_view cell);
std::optional<vk::engine::Vec3> ParseVector3(std::string_view cell);
bool ParseVector4(std::string_view cell, float (&value)[4]);
std::optional<vk::engine::Quat> ParseQuaternion(std::string_view cell);
std::optional<vk::engine::Rect> ParseRect(std::string_view cell);
std::optional<vk::engine::Color> ParseColor(std::string_view cell);
bool ParseColor32(std::string_view cell, uint8_t (&value)[4]);

// A row of the text form cut at tabs, with double quotes stripped from both ends of
// every cell. The views point into the row.
std::vector<std::string_view> SplitRowCells(std::string_view rowText);

// Calls onRow(lineNumber, rowText) for every row line of a text table: lines end at
// CR, LF or CRLF, empty and "#" lines are skipped, a leading byte-order mark is
// dropped. Stops at the first row onRow refuses.
bool ForEachTextRow(std::string_view text, const std::function<bool(int lineNumber, std::string_view row)>& onRow);

// Calls onRow(rowIndex, rowBytes) for every length-prefixed record of a binary table.
// A length that is not positive, runs past the file or is itself cut off fails the
// whole file with a message in error.
bool ForEachBinaryRow(std::span<const uint8_t> bytes,
                      const std::function<bool(int rowIndex, std::span<const uint8_t> row)>& onRow, std::string& error);

// A table's name split into the row class part and the optional table name part.
struct DataTableName {
  std::string rowName;    // "HeroInfo"
  std::string tableName;  // empty when the name has no "_" part
  std::string ClassName() const { return std::string(DataRowClassPrefixName) + rowName; }
};
// Empty, or three parts or more, is refused (nullopt): the caller logs the warning.
std::optional<DataTableName> SplitDataTableName(std::string_view dataTableName);

inline constexpr std::string_view InvalidNameWarning = "Data table name is invalid.";
std::string MissingRowTypeWarning(std::string_view className);

}  // namespace DataTableExtension

// The fixed list of tables the start-up loads, in load order.
struct DataTableNameList {
  static const std::vector<std::string_view> DataTableNames;
};

}  // namespace Vaskel
