#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "InitInfo": a named start value of a new profile.
class GMInitInfo : public GMDataRow<GMInitInfo> {
 public:
  static constexpr std::string_view TableName = "InitInfo";

  std::string Key;
  std::string Value;

  static constexpr auto Columns = std::tuple{
      Col("Key", &GMInitInfo::Key),
      Col("Value", &GMInitInfo::Value)};
};

}  // namespace Vaskel
