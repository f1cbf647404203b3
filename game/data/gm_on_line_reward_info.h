#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "OnLineRewardInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMOnLineRewardInfo : public GMDataRow<GMOnLineRewardInfo> {
 public:
  static constexpr std::string_view TableName = "OnLineRewardInfo";

  int CountDownTime = 0;
  int RewardID = 0;
  int IsAD = 0;

  static constexpr auto Columns = std::tuple{
      Col("CountDownTime", &GMOnLineRewardInfo::CountDownTime),
      Col("RewardID", &GMOnLineRewardInfo::RewardID),
      Col("IsAD", &GMOnLineRewardInfo::IsAD)};
};

}  // namespace Vaskel
