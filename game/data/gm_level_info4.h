#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "LevelInfo4": one level of the stack mode.
class GMLevelInfo4 : public GMDataRow<GMLevelInfo4> {
 public:
  static constexpr std::string_view TableName = "LevelInfo4";

  std::string Text;
  std::string Spell;

  static constexpr auto Columns = std::tuple{
      Col("Text", &GMLevelInfo4::Text),
      Col("Spell", &GMLevelInfo4::Spell)};
};

}  // namespace Vaskel
