#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/data_table.h"

namespace Vaskel {

// The game's file framing for the data table manager: an asset whose name ends in
// ".bytes" is read as length-prefixed binary records, any other as tab-separated text.
// The first row that does not parse stops the table, and the error names the row
// ("line N" or "row N") and, through the row class, the column.
class GMDataTableHelper : public vk::fw::DataTableHelper {
 public:
  bool ParseData(vk::fw::DataTableBase& table, std::string_view assetName, std::span<const uint8_t> data,
                 std::string& error) override;
};

}  // namespace Vaskel
