#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/gm_lesson_info.h"
#include "learning/level_tones_check.h"

namespace Vaskel {

// Everything wrong with the lesson table, one line per fault naming the lesson, the
// column and the item; empty when all is right. Lessons are numbered 1, 2, … in the
// order they unlock, their units never go back; every item's letters are its toned
// spelling without the marks, with the one mark where pinyin puts it and ü without its
// dots after j, q, x and y; an initial is said by its name in the books, anything else
// as written; every drilled syllable is a reading of some character.
std::vector<std::string> CheckLessons(std::span<const GMLessonInfo> rows, const HanReadings& readings);

}  // namespace Vaskel
