#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "LevelInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMLevelInfo : public GMDataRow<GMLevelInfo> {
 public:
  static constexpr std::string_view TableName = "LevelInfo";

  std::string RoadContent;

  static constexpr auto Columns = std::tuple{
      Col("RoadContent", &GMLevelInfo::RoadContent)};
};

}  // namespace Vaskel
