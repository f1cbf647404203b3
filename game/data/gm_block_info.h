#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "BlockInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMBlockInfo : public GMDataRow<GMBlockInfo> {
 public:
  static constexpr std::string_view TableName = "BlockInfo";

  float ZOffset = 0;

  static constexpr auto Columns = std::tuple{
      Col("ZOffset", &GMBlockInfo::ZOffset)};
};

}  // namespace Vaskel
