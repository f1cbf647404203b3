#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "LearningPointInfo": one growth stage, keyed by stage number.
class GMLearningPointInfo : public GMDataRow<GMLearningPointInfo> {
 public:
  static constexpr std::string_view TableName = "LearningPointInfo";

  int LearningPoint = 0;
  std::string Name;

  static constexpr auto Columns = std::tuple{
      Col("LearningPoint", &GMLearningPointInfo::LearningPoint),
      Col("Name", &GMLearningPointInfo::Name)};
};

}  // namespace Vaskel
