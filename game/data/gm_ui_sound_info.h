/*
 * Describes an interface sound with its own column list, separate from that of GMSoundInfo.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "UISoundInfo": an interface sound; priority stands before volume here.
class GMUISoundInfo : public GMDataRow<GMUISoundInfo> {
 public:
  static constexpr std::string_view TableName = "UISoundInfo";
  static constexpr bool FirstColumnInCell2 = true;

  std::string Sound;
  std::string AssetName;
  int Priority = 0;
  float Volume = 0;

  // There is no IsLoop column as in GMSoundInfo, so code shared by both row types cannot rely on
  // that field.
  static constexpr auto Columns = std::tuple{
      Col("Sound", &GMUISoundInfo::Sound),
      Col("AssetName", &GMUISoundInfo::AssetName),
      Col("Priority", &GMUISoundInfo::Priority),
      Col("Volume", &GMUISoundInfo::Volume)};
};

}  // namespace Vaskel
