#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "learning/level_tones.h"

namespace Vaskel {

// One level as its table has it.
struct LevelTextRow {
  std::string table;
  int id = 0;
  std::string text, spell;
};

// Characters and their Mandarin readings in tone marks, from "字<TAB>reading reading"
// lines ("#" lines and blank lines skipped).
using HanReadings = std::map<std::string, std::vector<std::string>>;
HanReadings ParseHanReadings(std::string_view text);

// Everything wrong with the toned spellings, one line per fault naming the table, the
// level and the syllable; empty when all is right. Every level needs its toned spelling,
// with the syllables of its typed one once the marks are taken off, one tone mark per
// syllable where pinyin puts it, and each character written as one of its readings
// (the fifth column's, when the row names one): a character of one reading keeps its
// tone or takes the neutral one. A toned row for no level is a fault too.
std::vector<std::string> CheckLevelTones(const LevelTones& tones, const std::vector<LevelTextRow>& levels,
                                         const HanReadings& readings);

// The same for the sentences the game says (rows of the level tones' form whose keys
// are their own toned spelling's letters), more strictly, as nothing else checks them:
// every character must be one the database (or the row) reads and every other sign a
// mark of the text; a number slot ("{0}", "{#}") is a syllable of its own.
std::vector<std::string> CheckSpokenSentences(const LevelTones& sentences, const HanReadings& readings);

}  // namespace Vaskel
