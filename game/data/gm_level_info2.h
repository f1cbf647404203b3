#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "LevelInfo2": one level of the pursuit mode.
class GMLevelInfo2 : public GMDataRow<GMLevelInfo2> {
 public:
  static constexpr std::string_view TableName = "LevelInfo2";

  std::string Text;
  std::string Spell;

  static constexpr auto Columns = std::tuple{
      Col("Text", &GMLevelInfo2::Text),
      Col("Spell", &GMLevelInfo2::Spell)};
};

}  // namespace Vaskel
