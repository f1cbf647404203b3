#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "AEnergyInfo": gold paid to raise energy by one level from the row's level.
class GMAEnergyInfo : public GMDataRow<GMAEnergyInfo> {
 public:
  static constexpr std::string_view TableName = "AEnergyInfo";

  int Coin = 0;

  static constexpr auto Columns = std::tuple{
      Col("Coin", &GMAEnergyInfo::Coin)};
};

}  // namespace Vaskel
