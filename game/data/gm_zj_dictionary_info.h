/*
 * Pairs a text key with its text, besides the row's own numeric id.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "ZJDictionaryInfo": a named text.
class GMZJDictionaryInfo : public GMDataRow<GMZJDictionaryInfo> {
 public:
  static constexpr std::string_view TableName = "ZJDictionaryInfo";

  std::string Key;
  std::string Value;

  // Key is an ordinary column here; nothing in this class makes it unique.
  static constexpr auto Columns = std::tuple{
      Col("Key", &GMZJDictionaryInfo::Key),
      Col("Value", &GMZJDictionaryInfo::Value)};
};

}  // namespace Vaskel
