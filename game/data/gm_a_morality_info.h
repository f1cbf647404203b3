#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "AMoralityInfo": gold paid to raise morality by one level.
class GMAMoralityInfo : public GMDataRow<GMAMoralityInfo> {
 public:
  static constexpr std::string_view TableName = "AMoralityInfo";

  int Coin = 0;

  static constexpr auto Columns = std::tuple{
      Col("Coin", &GMAMoralityInfo::Coin)};
};

}  // namespace Vaskel
