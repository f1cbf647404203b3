#pragma once
#include <string>
#include <string_view>

#include "learning/level_tones.h"

namespace Vaskel {

// What the game says besides its levels, for children who cannot read it: the guide's
// tips, the toasts, the questions, the winner's ribbon and the mode cards' names, each
// with its toned pinyin as a file of its own in the level tones' form (group, id, text,
// toned spelling, and a reading where a character is read otherwise than the Unicode
// Han database has it). A "{0}" in a text stands for a number from 0 to 99 shown
// there ("等级{0}解锁该模式"), "{#}" for one that counts before a measure word, where 2
// is said liǎng ("还差{#}级"); the spelling has the same slot as one syllable. The build
// checks the spellings as it checks the levels'.
class SpokenSentences {
 public:
  static constexpr const char* Asset = "Assets/GameMain/GMResources/Pinyin/SpokenSentences.txt";
  static constexpr const char* NumberSlot = "{0}";
  static constexpr const char* CountSlot = "{#}";

  // The game's: read from the package on first use.
  static const SpokenSentences& Instance();
  bool LoadFromText(std::string_view text, std::string& error);

  // The toned spelling of a text as shown (rich-text colour tags and the spaces around
  // it aside); empty when it is no sentence of the file.
  std::string Toned(std::string_view shown) const;
  // The text of a group's row ("Mode", 2); empty when there is none.
  std::string Text(std::string_view group, int id) const;
  const LevelTones& Rows() const { return rows_; }

  // A shown text without its colour tags and outer spaces.
  static std::string PlainText(std::string_view shown);
  // A number as it is said, in toned syllables: 3 -> "sān", 10 -> "shí", 21 ->
  // "èr|shí|yī", and a count of 2 "liǎng"; empty past 99.
  static std::string NumberToned(int n, bool counting = false);

 private:
  LevelTones rows_;
};

}  // namespace Vaskel
