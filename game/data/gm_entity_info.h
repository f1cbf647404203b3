#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "EntityInfo": one entity type, keyed by the type id entity data carries.
class GMEntityInfo : public GMDataRow<GMEntityInfo> {
 public:
  static constexpr std::string_view TableName = "EntityInfo";

  std::string EntityName;
  std::string AssetName;

  static constexpr auto Columns = std::tuple{
      Col("EntityName", &GMEntityInfo::EntityName),
      Col("AssetName", &GMEntityInfo::AssetName)};
};

}  // namespace Vaskel
