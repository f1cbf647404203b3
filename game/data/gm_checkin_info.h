#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "CheckinInfo": one day of the check-in calendar, keyed by day number.
class GMCheckinInfo : public GMDataRow<GMCheckinInfo> {
 public:
  static constexpr std::string_view TableName = "CheckinInfo";

  int Type = 0;
  int Reward = 0;

  static constexpr auto Columns = std::tuple{
      Col("Type", &GMCheckinInfo::Type),
      Col("Reward", &GMCheckinInfo::Reward)};
};

}  // namespace Vaskel
