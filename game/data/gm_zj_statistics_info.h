#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "ZJStatisticsInfo": an analytics event template, selected by (EventId, Idx).
class GMZJStatisticsInfo : public GMDataRow<GMZJStatisticsInfo> {
 public:
  static constexpr std::string_view TableName = "ZJStatisticsInfo";

  int EventId = 0;
  int Idx = 0;
  std::string Key;
  std::string Parameter;

  static constexpr auto Columns = std::tuple{
      Col("EventId", &GMZJStatisticsInfo::EventId),
      Col("Idx", &GMZJStatisticsInfo::Idx),
      Col("Key", &GMZJStatisticsInfo::Key),
      Col("Parameter", &GMZJStatisticsInfo::Parameter)};
};

}  // namespace Vaskel
