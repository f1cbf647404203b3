#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "LessonInfo": one lesson of the pinyin path, in the order first-grade books
// teach it. Items are the sounds shown and said in the first step, each with its letters
// (as typed, ü as v), its spelling as school writes it and what the voice is handed (tone
// numbers, 5 for the neutral tone); Drill holds the toned syllables the child types and
// whose tones the child chooses. Every list is "|"-separated. Rule is the rhyme the books
// teach the lesson's rule by, or empty. The start-up does not load the table: the lesson
// path reads it when first opened.
class GMLessonInfo : public GMDataRow<GMLessonInfo> {
 public:
  static constexpr std::string_view TableName = "LessonInfo";

  int Unit = 0;
  std::string Title;
  std::string Letters;
  std::string Toned;
  std::string Spoken;
  std::string Drill;
  std::string Rule;

  static constexpr auto Columns = std::tuple{
      Col("Unit", &GMLessonInfo::Unit),         Col("Title", &GMLessonInfo::Title),
      Col("Letters", &GMLessonInfo::Letters),   Col("Toned", &GMLessonInfo::Toned),
      Col("Spoken", &GMLessonInfo::Spoken),     Col("Drill", &GMLessonInfo::Drill),
      Col("Rule", &GMLessonInfo::Rule)};
};

}  // namespace Vaskel
