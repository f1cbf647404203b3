#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "AwardInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMAwardInfo : public GMDataRow<GMAwardInfo> {
 public:
  static constexpr std::string_view TableName = "AwardInfo";

  int AwardNums = 0;

  static constexpr auto Columns = std::tuple{
      Col("AwardNums", &GMAwardInfo::AwardNums)};
};

}  // namespace Vaskel
