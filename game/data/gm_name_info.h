#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "NameInfo": a robot name in a name pool.
class GMNameInfo : public GMDataRow<GMNameInfo> {
 public:
  static constexpr std::string_view TableName = "NameInfo";
  static constexpr bool FirstColumnInCell2 = true;

  std::string Name;
  int Type = 0;

  static constexpr auto Columns = std::tuple{
      Col("Name", &GMNameInfo::Name),
      Col("Type", &GMNameInfo::Type)};
};

}  // namespace Vaskel
