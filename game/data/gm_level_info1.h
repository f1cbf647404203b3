#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "LevelInfo1": one level of the match mode.
class GMLevelInfo1 : public GMDataRow<GMLevelInfo1> {
 public:
  static constexpr std::string_view TableName = "LevelInfo1";

  std::string Text;
  std::string Spell;

  static constexpr auto Columns = std::tuple{
      Col("Text", &GMLevelInfo1::Text),
      Col("Spell", &GMLevelInfo1::Spell)};
};

}  // namespace Vaskel
