#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "RankInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMRankInfo : public GMDataRow<GMRankInfo> {
 public:
  static constexpr std::string_view TableName = "RankInfo";

  std::string Name;
  std::string Icon;
  int Star = 0;
  int MaxStar = 0;
  int RankRewardID = 0;
  int VictoryCondition = 0;
  int LvlupCondition = 0;

  static constexpr auto Columns = std::tuple{
      Col("Name", &GMRankInfo::Name),
      Col("Icon", &GMRankInfo::Icon),
      Col("Star", &GMRankInfo::Star),
      Col("MaxStar", &GMRankInfo::MaxStar),
      Col("RankRewardID", &GMRankInfo::RankRewardID),
      Col("VictoryCondition", &GMRankInfo::VictoryCondition),
      Col("LvlupCondition", &GMRankInfo::LvlupCondition)};
};

}  // namespace Vaskel
