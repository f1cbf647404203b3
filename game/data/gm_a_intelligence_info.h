#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "AIntelligenceInfo": gold paid to raise intelligence by one level.
class GMAIntelligenceInfo : public GMDataRow<GMAIntelligenceInfo> {
 public:
  static constexpr std::string_view TableName = "AIntelligenceInfo";

  int Coin = 0;

  static constexpr auto Columns = std::tuple{
      Col("Coin", &GMAIntelligenceInfo::Coin)};
};

}  // namespace Vaskel
