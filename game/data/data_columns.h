/*
 * Turns a row class's Columns tuple into its text parser, binary parser and binary writer at
 * compile time. Each of the three handles the id first and then walks the tuple in order, with the
 * helpers in detail choosing the conversion from the field's type. GMDataRow offers the two
 * parsers as members of the row class. The bytes hold no column names or types, so writer and
 * reader agree only through that shared list, and reordering it changes how existing binary data
 * is read.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/binary_reader.h"
#include "data/data_table_extension.h"
#include "data/gm_model_base.h"

namespace Vaskel {

// One column of a row class: its name as authored and the field it fills. A row
// class lists its columns once, in row order, and that list drives the text parse,
// the binary parse, the binary writer and the names in errors.
template <class Row, class T>
struct Column {
  // Only a view, so the text must outlive the column; a string literal does.
  std::string_view name;
  T Row::*member;
  using Type = T;
};

// Other field types are refused here, because the helpers below treat whatever is not int, float
// or bool as text.
template <class Row, class T>
constexpr Column<Row, T> Col(std::string_view name, T Row::*member) {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                    std::is_same_v<T, std::string>,
                "a column is int, float, bool or text");
  return {name, member};
}

namespace detail {

inline std::string Quoted(std::string_view cell) { return "\"" + std::string(cell) + "\""; }

// Writes out only after the cell has parsed; on failure problem quotes the cell, and the caller
// adds the column name.
template <class T>
bool ConvertCell(std::string_view cell, T& out, std::string& problem) {
  if constexpr (std::is_same_v<T, int>) {
    auto v = DataTableExtension::ParseInt(cell);
    // The comma expression sets the message and then yields false as the result.
    if (!v) return problem = Quoted(cell) + " is not an integer", false;
    out = *v;
  } else if constexpr (std::is_same_v<T, float>) {
    auto v = DataTableExtension::ParseFloat(cell);
    if (!v) return problem = Quoted(cell) + " is not a number", false;
    out = *v;
  } else if constexpr (std::is_same_v<T, bool>) {
    auto v = DataTableExtension::ParseBool(cell);
    if (!v) return problem = Quoted(cell) + " is not True or False", false;
    out = *v;
  } else {
    out.assign(cell);
  }
  return true;
}

template <class T>
bool ReadValue(BinaryReader& reader, T& out, std::string& problem) {
  if constexpr (std::is_same_v<T, int>) return reader.ReadInt(out, problem);
  else if constexpr (std::is_same_v<T, float>) return reader.ReadFloat(out, problem);
  else if constexpr (std::is_same_v<T, bool>) return reader.ReadBool(out, problem);
  else return reader.ReadString(out, problem);
}

// The type choices must mirror ReadValue, or every column after a mismatch would be read from the
// wrong offset.
template <class T>
void WriteValue(BinaryWriter& writer, const T& value) {
  if constexpr (std::is_same_v<T, int>) writer.WriteInt(value);
  else if constexpr (std::is_same_v<T, float>) writer.WriteFloat(value);
  else if constexpr (std::is_same_v<T, bool>) writer.WriteBool(value);
  else writer.WriteString(value);
}

// The hook is optional: for a row class without GeneratePropertyArray this compiles to nothing.
// The parsers call it after the last column, so it can rely on all fields being filled.
template <class Row>
void CallGeneratePropertyArray(Row& row) {
  if constexpr (requires { row.GeneratePropertyArray(); }) row.GeneratePropertyArray();
}

}  // namespace detail

template <class Row>
constexpr size_t ColumnCount() {
  return std::tuple_size_v<std::remove_cvref_t<decltype(Row::Columns)>>;
}

// The cell that holds a row class's first column: 3, or 2 for the classes whose
// label sits in the otherwise unread cell 2.
template <class Row>
constexpr size_t FirstColumnCell() {
  // The flag's presence is tested first and its value second, so a class that declares it as false
  // still starts at cell 3.
  if constexpr (requires { Row::FirstColumnInCell2; }) return Row::FirstColumnInCell2 ? 2 : 3;
  else return 3;
}

template <class Row>
bool ParseTextRow(Row& row, std::string_view rowText, std::string& error) {
  const auto cells = DataTableExtension::SplitRowCells(rowText);
  constexpr size_t first = FirstColumnCell<Row>();
  // Four columns starting at cell 3 need 7 cells, numbered 0 to 6. Cells beyond that are ignored.
  constexpr size_t needed = first + ColumnCount<Row>();
  auto tooFew = [&](std::string_view column, size_t cell) {
    error = "column " + std::string(column) + ": too few cells (" + std::to_string(cells.size()) + " of " +
            std::to_string(needed) + "), cell " + std::to_string(cell) + " is missing";
    return false;
  };
  // The id sits in cell 1; cell 0 is not read.
  if (cells.size() < 2) return tooFew("Id", 1);
  std::string problem;
  if (!detail::ConvertCell(cells[1], row.m_Id, problem)) return error = "column Id: " + problem, false;
  bool ok = true;
  size_t index = first;
  // The fold visits the columns left to right. Once one fails, ok short-circuits the rest, so
  // error keeps the first problem, while the row keeps the columns already filled. A row that
  // failed to parse is therefore partly written.
  std::apply(
      [&](const auto&... column) {
        ((ok = ok && [&] {
           if (index >= cells.size()) return tooFew(column.name, index);
           if (!detail::ConvertCell(cells[index], row.*(column.member), problem))
             return error = "column " + std::string(column.name) + ": " + problem, false;
           ++index;
           return true;
         }()),
         ...);
      },
      Row::Columns);
  if (!ok) return false;
  detail::CallGeneratePropertyArray(row);
  return true;
}

template <class Row>
bool ParseBinaryRow(Row& row, std::span<const uint8_t> rowBytes, std::string& error) {
  BinaryReader reader(rowBytes);
  std::string problem;
  if (!reader.ReadInt(row.m_Id, problem)) return error = "column Id: " + problem, false;
  bool ok = true;
  // The same short-circuiting walk as in ParseTextRow, but the reader's own position takes the
  // place of a cell index.
  std::apply(
      [&](const auto&... column) {
        ((ok = ok && [&] {
           if (!detail::ReadValue(reader, row.*(column.member), problem))
             return error = "column " + std::string(column.name) + ": " + problem, false;
           return true;
         }()),
         ...);
      },
      Row::Columns);
  if (!ok) return false;
  detail::CallGeneratePropertyArray(row);
  return true;
}

// One record of the binary form: the row's length, then the id and the columns.
template <class Row>
void WriteBinaryRecord(const Row& row, BinaryWriter& out) {
  // The body gets its own buffer because its length is written first, in an encoding whose size
  // varies. A row with id 5 and one true bool has the body 05 01 and the record 02 05 01.
  BinaryWriter body;
  body.WriteInt(row.m_Id);
  std::apply([&](const auto&... column) { (detail::WriteValue(body, row.*(column.member)), ...); }, Row::Columns);
  out.Write7BitEncodedInt(static_cast<int32_t>(body.Bytes().size()));
  out.WriteBytes(body.Bytes());
}

// Supplies the row contract the data table manager expects from every row class.
template <class Derived>
class GMDataRow : public GMDataRowBase {
 public:
  // The cast holds only if Derived is the class that inherits from this base, as in class Row :
  // public GMDataRow<Row>.
  bool ParseDataRow(std::string_view rowText, std::string& error) {
    return ParseTextRow(static_cast<Derived&>(*this), rowText, error);
  }
  bool ParseDataRow(std::span<const uint8_t> rowBytes, std::string& error) {
    return ParseBinaryRow(static_cast<Derived&>(*this), rowBytes, error);
  }
};

}  // namespace Vaskel
