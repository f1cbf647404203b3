#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "MusicInfo": music of the same family; no table of the start-up loads it.
class GMMusicInfo : public GMDataRow<GMMusicInfo> {
 public:
  static constexpr std::string_view TableName = "MusicInfo";
  static constexpr bool FirstColumnInCell2 = true;

  std::string Sound;
  std::string AssetName;
  int Priority = 0;
  float Volume = 0;

  static constexpr auto Columns = std::tuple{
      Col("Sound", &GMMusicInfo::Sound),
      Col("AssetName", &GMMusicInfo::AssetName),
      Col("Priority", &GMMusicInfo::Priority),
      Col("Volume", &GMMusicInfo::Volume)};
};

}  // namespace Vaskel
