#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "RewardInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMRewardInfo : public GMDataRow<GMRewardInfo> {
 public:
  static constexpr std::string_view TableName = "RewardInfo";

  int Type = 0;
  int ChildID = 0;
  int Count = 0;

  static constexpr auto Columns = std::tuple{
      Col("Type", &GMRewardInfo::Type),
      Col("ChildID", &GMRewardInfo::ChildID),
      Col("Count", &GMRewardInfo::Count)};
};

}  // namespace Vaskel
