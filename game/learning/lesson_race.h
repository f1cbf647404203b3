#pragma once
#include <string>
#include <vector>

#include "learning/lesson_catalogue.h"

namespace Vaskel {

// The type-it step: the lesson's syllables typed letter by letter, with the lesson
// robots running beside the child at a steady pace. The race always ends with the child
// at the finish; a robot that got there first only pushes the child's place down.
class LessonRace {
 public:
  // Measured by the balance tool's lesson rows against its simulated children: the
  // four-year-old is first in three races of four, the six-year-old in every one, and no
  // race keeps the four-year-old past a minute and a half (docs/balance.md).
  static constexpr double RobotLettersPerSecond[] = {0.28, 0.36};
  static constexpr int RobotCount = 2;
  // The robots wait for the child to find the first key.
  static constexpr double RobotStartDelay = 2.0;

  explicit LessonRace(std::vector<LessonItem> syllables);

  const std::vector<LessonItem>& Syllables() const { return syllables_; }
  int LetterCount() const { return static_cast<int>(letters_.size()); }
  int Typed() const { return typed_; }
  // The syllable of letter k and where it starts.
  int SyllableOfLetter(int k) const { return syllableOfLetter_[k]; }
  char Letter(int k) const { return letters_[k]; }
  // The letter due, 0 when finished.
  char Due() const { return Finished() ? 0 : letters_[typed_]; }
  bool Finished() const { return typed_ >= LetterCount(); }

  // A key: true when it is the letter due. A wrong key marks the syllable as not typed
  // right first time and records what was typed instead.
  bool Type(char key);
  void Advance(double seconds);
  double Elapsed() const { return elapsed_; }
  // Letters the robot has raised (0 …).
  int RobotLetters(int robot) const;
  // 1 for first; fixed at the child's finish.
  int Place() const { return place_; }
  int SyllablesRightFirstTime() const;
  const std::vector<bool>& FirstTry() const { return firstTry_; }
  const std::vector<std::vector<std::string>>& TypedInstead() const { return typedInstead_; }

 private:
  std::vector<LessonItem> syllables_;
  std::string letters_;
  std::vector<int> syllableOfLetter_;
  std::vector<bool> firstTry_;
  std::vector<std::vector<std::string>> typedInstead_;
  int typed_ = 0;
  double elapsed_ = 0;
  int place_ = 0;
};

}  // namespace Vaskel
