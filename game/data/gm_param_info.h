#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "ParamInfo": a tuning parameter, keyed by its ParamID.
class GMParamInfo : public GMDataRow<GMParamInfo> {
 public:
  static constexpr std::string_view TableName = "ParamInfo";

  std::string Value;

  static constexpr auto Columns = std::tuple{
      Col("Value", &GMParamInfo::Value)};
};

}  // namespace Vaskel
