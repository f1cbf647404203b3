#pragma once
// The table readers of both file forms, fed one input as one row class.
// Whatever a reader accepts must come back unchanged through the binary writer, and
// whatever it refuses must say why.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"

namespace Vaskel::fuzz {

// A NaN read from a damaged float cell is written and read back as the same NaN.
template <class T>
bool SameValue(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(a) && std::isnan(b)) return true;
  }
  return a == b;
}

template <class Row>
bool SameColumns(const Row& a, const Row& b) {
  if (a.Id() != b.Id()) return false;
  return std::apply([&](const auto&... column) { return (SameValue(a.*(column.member), b.*(column.member)) && ...); },
                    Row::Columns);
}

template <class Row>
void ReadAs(const char* assetName, std::span<const uint8_t> bytes) {
  std::vector<Row> rows;
  std::string error;
  if (!LoadTableRows<Row>(assetName, bytes, rows, error)) {
    if (error.empty()) std::abort();  // refused without a reason
    return;
  }
  std::vector<Row> again;
  if (!LoadTableRows<Row>("Again.bytes", WriteBinaryTable(rows), again, error)) std::abort();
  if (again.size() != rows.size()) std::abort();
  for (size_t i = 0; i < rows.size(); ++i)
    if (!SameColumns(rows[i], again[i])) std::abort();
}

// One row class per input: the class a text table names on its first line
// ("# HeroInfo: ..."), else the one the first byte picks, so the package's own files
// seed their own classes and every class is reached by mutation.
inline void ReadAsOneTable(const char* assetName, const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view head(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
  int count = 0;
  ForEachDataRowClass([&]<class Row>() { ++count; });
  int pick = size > 0 ? data[0] % count : 0;
  int index = 0;
  ForEachDataRowClass([&]<class Row>() {
    const std::string named = "# " + std::string(Row::TableName) + ":";
    if (head.substr(0, named.size()) == named) pick = index;
    ++index;
  });
  index = 0;
  ForEachDataRowClass([&]<class Row>() {
    if (index++ == pick) ReadAs<Row>(assetName, bytes);
  });
}

}  // namespace Vaskel::fuzz
