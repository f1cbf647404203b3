#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "learning/pinyin_dictionary.h"
#include "engine/json_fields.h"

namespace Vaskel {

// One entry of a word list: its characters, the keys typed for them and the pinyin as
// school writes it, "|" between syllables ("苹果", "ping|guo", "píng|guǒ"), as the level
// tables and their toned spellings write a text.
struct WordEntry {
  std::string text;
  std::string spell;
  std::string toned;  // the tones the parent gave, else the reading chosen for each character

  static constexpr auto Fields =
      std::tuple{vk::engine::Field("text", &WordEntry::text), vk::engine::Field("spell", &WordEntry::spell),
                 vk::engine::Field("toned", &WordEntry::toned)};
  friend bool operator==(const WordEntry&, const WordEntry&) = default;
};

struct WordListProblem {
  int line = 0;
  std::string reason;
};

struct WordListImport {
  std::vector<WordEntry> entries;
  // The bad lines, the first MaxProblemsKept of them; problemCount counts them all.
  std::vector<WordListProblem> problems;
  int problemCount = 0;
  // What refuses the file as a whole (too large, nothing in it).
  std::string fileError;

  bool Ok() const { return fileError.empty() && problemCount == 0 && !entries.empty(); }
  // Every kept problem on a line of its own, with a last line for those not kept.
  std::string Report() const;
};

// Reads a word list a parent or teacher wrote: UTF-8 text or CSV, one entry a line,
// the characters and optionally their pinyin ("苹果,ping|guo", "苹果,píng guǒ" or
// "苹果"). Each syllable given must be a reading of its character (with its tone, when
// one is given); a bare word needs characters of one reading today. A CSV's first line
// naming its columns is skipped. A file with any bad line is refused whole, with every
// bad line's number and reason; nothing of it is taken.
// The toned spelling of a text typed `spell` where no tones were given: each
// character's first reading with those keys (today's standard one first), else the
// keys unmarked.
std::string ChooseTonedSpelling(std::string_view text, std::string_view spell, const PinyinDictionary& dictionary);

class WordListImporter {
 public:
  static constexpr size_t MaxBytes = 1 << 20;
  static constexpr size_t MaxEntries = 10'000;
  static constexpr size_t MaxCharacters = 12;
  static constexpr size_t MaxProblemsKept = 20;

  static WordListImport Import(std::string_view bytes, const PinyinDictionary& dictionary);
};

}  // namespace Vaskel
