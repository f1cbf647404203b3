/*
 * Describes a weapon row as text, number and flag fields, with a column list that gives generic
 * code the name and member of each.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "WeaponInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMWeaponInfo : public GMDataRow<GMWeaponInfo> {
 public:
  static constexpr std::string_view TableName = "WeaponInfo";

  std::string AssetName;
  std::string WeaponShopName;
  std::string WeaponName;
  bool IsLock = false;
  int UnLockTimes = 0;
  int NowLockTimes = 0;
  int Attack = 0;
  int UnLockPrice = 0;
  std::string WeaponQuality;
  // The radius is a float, while Attackangle and Attackaero are ints and cannot hold a fraction.
  float Attackradius = 0;
  int Attackangle = 0;
  int Attackaero = 0;
  float AiGetWeaponRate = 0;
  std::string Introduction;
  float AttackCD = 0;

  // The member pointer carries the type of its field, so changing a field from int to float also
  // changes the type seen by code that walks this list. Keep the names as they are when only a
  // member is renamed.
  static constexpr auto Columns = std::tuple{
      Col("AssetName", &GMWeaponInfo::AssetName),
      Col("WeaponShopName", &GMWeaponInfo::WeaponShopName),
      Col("WeaponName", &GMWeaponInfo::WeaponName),
      Col("IsLock", &GMWeaponInfo::IsLock),
      Col("UnLockTimes", &GMWeaponInfo::UnLockTimes),
      Col("NowLockTimes", &GMWeaponInfo::NowLockTimes),
      Col("Attack", &GMWeaponInfo::Attack),
      Col("UnLockPrice", &GMWeaponInfo::UnLockPrice),
      Col("WeaponQuality", &GMWeaponInfo::WeaponQuality),
      Col("Attackradius", &GMWeaponInfo::Attackradius),
      Col("Attackangle", &GMWeaponInfo::Attackangle),
      Col("Attackaero", &GMWeaponInfo::Attackaero),
      Col("AiGetWeaponRate", &GMWeaponInfo::AiGetWeaponRate),
      Col("Introduction", &GMWeaponInfo::Introduction),
      Col("AttackCD", &GMWeaponInfo::AttackCD)};
};

}  // namespace Vaskel
