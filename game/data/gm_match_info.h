#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "MatchInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMMatchInfo : public GMDataRow<GMMatchInfo> {
 public:
  static constexpr std::string_view TableName = "MatchInfo";

  std::string PlayerLevel;
  std::string PlayerWeapon;
  std::string PlayerWeaponWeight;
  std::string PlayerFashion;
  std::string SkillCount;
  std::string SkillLevel;

  static constexpr auto Columns = std::tuple{
      Col("PlayerLevel", &GMMatchInfo::PlayerLevel),
      Col("PlayerWeapon", &GMMatchInfo::PlayerWeapon),
      Col("PlayerWeaponWeight", &GMMatchInfo::PlayerWeaponWeight),
      Col("PlayerFashion", &GMMatchInfo::PlayerFashion),
      Col("SkillCount", &GMMatchInfo::SkillCount),
      Col("SkillLevel", &GMMatchInfo::SkillLevel)};
};

}  // namespace Vaskel
