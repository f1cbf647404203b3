/*
 * Describes one fashion row: names, lock and price values, two increases and an introduction, with
 * a compile-time list tying each column name to its field. The row id is not declared here but
 * comes from the base class.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "FashionInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMFashionInfo : public GMDataRow<GMFashionInfo> {
 public:
  static constexpr std::string_view TableName = "FashionInfo";

  std::string FashionName;
  std::string AssetName;
  std::string ModelName;
  bool IsLock = false;
  int UnLockTimes = 0;
  int UnLockPrice = 0;
  int NowLockTimes = 0;
  float IncreaseSpeed = 0;
  float IncreasePower = 0;
  std::string Introduction;

  // A new field needs its own entry here to become a column, and must be declared above this list
  // for its member pointer to compile.
  static constexpr auto Columns = std::tuple{
      Col("FashionName", &GMFashionInfo::FashionName),
      Col("AssetName", &GMFashionInfo::AssetName),
      Col("ModelName", &GMFashionInfo::ModelName),
      Col("IsLock", &GMFashionInfo::IsLock),
      Col("UnLockTimes", &GMFashionInfo::UnLockTimes),
      Col("UnLockPrice", &GMFashionInfo::UnLockPrice),
      Col("NowLockTimes", &GMFashionInfo::NowLockTimes),
      Col("IncreaseSpeed", &GMFashionInfo::IncreaseSpeed),
      Col("IncreasePower", &GMFashionInfo::IncreasePower),
      Col("Introduction", &GMFashionInfo::Introduction)};
};

}  // namespace Vaskel
