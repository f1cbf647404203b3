#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "LevelInfo3": one level of the hit-brick mode.
class GMLevelInfo3 : public GMDataRow<GMLevelInfo3> {
 public:
  static constexpr std::string_view TableName = "LevelInfo3";

  std::string Text;
  std::string Spell;

  static constexpr auto Columns = std::tuple{
      Col("Text", &GMLevelInfo3::Text),
      Col("Spell", &GMLevelInfo3::Spell)};
};

}  // namespace Vaskel
