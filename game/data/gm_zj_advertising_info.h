/*
 * Describes an advert placement by three text columns.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "ZJAdvertisingInfo": an advert placement.
class GMZJAdvertisingInfo : public GMDataRow<GMZJAdvertisingInfo> {
 public:
  static constexpr std::string_view TableName = "ZJAdvertisingInfo";

  std::string AdType;
  std::string AdPosition;
  // Kept as text like the other two, so code comparing these values compares strings, and case
  // matters.
  std::string AdPositionType;

  static constexpr auto Columns = std::tuple{
      Col("AdType", &GMZJAdvertisingInfo::AdType),
      Col("AdPosition", &GMZJAdvertisingInfo::AdPosition),
      Col("AdPositionType", &GMZJAdvertisingInfo::AdPositionType)};
};

}  // namespace Vaskel
