#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "GiftInfo": one prize of the gift screen, drawn by weight.
class GMGiftInfo : public GMDataRow<GMGiftInfo> {
 public:
  static constexpr std::string_view TableName = "GiftInfo";

  int Type = 0;
  int Reward = 0;
  int Weight = 0;

  static constexpr auto Columns = std::tuple{
      Col("Type", &GMGiftInfo::Type),
      Col("Reward", &GMGiftInfo::Reward),
      Col("Weight", &GMGiftInfo::Weight)};
};

}  // namespace Vaskel
