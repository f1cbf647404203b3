#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "PlayerExpInfo": experience that completes a player level.
class GMPlayerExpInfo : public GMDataRow<GMPlayerExpInfo> {
 public:
  static constexpr std::string_view TableName = "PlayerExpInfo";

  int Exp = 0;

  static constexpr auto Columns = std::tuple{
      Col("Exp", &GMPlayerExpInfo::Exp)};
};

}  // namespace Vaskel
