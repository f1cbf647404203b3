/*
 * Describes an effect by a time and a sound number.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "ZJEffectInfo": an effect.
class GMZJEffectInfo : public GMDataRow<GMZJEffectInfo> {
 public:
  static constexpr std::string_view TableName = "ZJEffectInfo";

  // A float, so fractions can be stored, unlike EffectSound, which holds whole numbers only.
  float DestructionTime = 0;
  int EffectSound = 0;

  static constexpr auto Columns = std::tuple{
      Col("DestructionTime", &GMZJEffectInfo::DestructionTime),
      Col("EffectSound", &GMZJEffectInfo::EffectSound)};
};

}  // namespace Vaskel
