/*
 * Describes a playable sound as fields and a matching column list.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "SoundInfo": music or a sound played by id.
class GMSoundInfo : public GMDataRow<GMSoundInfo> {
 public:
  static constexpr std::string_view TableName = "SoundInfo";
  static constexpr bool FirstColumnInCell2 = true;

  std::string Sound;
  std::string AssetName;
  float Volume = 0;
  int Priority = 0;
  int IsLoop = 0;

  // Volume stands before Priority here and after it in GMUISoundInfo, so neither list can be
  // copied over the other without changing the column order.
  static constexpr auto Columns = std::tuple{
      Col("Sound", &GMSoundInfo::Sound),
      Col("AssetName", &GMSoundInfo::AssetName),
      Col("Volume", &GMSoundInfo::Volume),
      Col("Priority", &GMSoundInfo::Priority),
      Col("IsLoop", &GMSoundInfo::IsLoop)};
};

}  // namespace Vaskel
