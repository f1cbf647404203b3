#include "learning/lesson_race.h"

#include <algorithm>
#include <cmath>

namespace Vaskel {

LessonRace::LessonRace(std::vector<LessonItem> syllables) : syllables_(std::move(syllables)) {
  for (size_t s = 0; s < syllables_.size(); ++s)
    for (char c : syllables_[s].letters) {
      letters_ += c;
      syllableOfLetter_.push_back(static_cast<int>(s));
    }
  firstTry_.assign(syllables_.size(), true);
  typedInstead_.assign(syllables_.size(), {});
}

bool LessonRace::Type(char key) {
  if (Finished()) return false;
  const int s = syllableOfLetter_[typed_];
  // What the child typed in the syllable so far, with this key, is what the mistake
  // book would call typed instead.
  const int start = static_cast<int>(std::find(syllableOfLetter_.begin(), syllableOfLetter_.end(), s) -
                                     syllableOfLetter_.begin());
  if (key != letters_[typed_]) {
    firstTry_[s] = false;
    if (typedInstead_[s].size() < 3)
      typedInstead_[s].push_back(letters_.substr(start, typed_ - start) + key);
    return false;
  }
  ++typed_;
  if (Finished()) {
    place_ = 1;
    for (int r = 0; r < RobotCount; ++r)
      if (RobotLetters(r) >= LetterCount()) ++place_;
  }
  return true;
}

void LessonRace::Advance(double seconds) {
  if (seconds > 0) elapsed_ += seconds;
}

int LessonRace::RobotLetters(int robot) const {
  if (robot < 0 || robot >= RobotCount) return 0;
  const double run = std::max(0.0, elapsed_ - RobotStartDelay) * RobotLettersPerSecond[robot];
  return std::min(LetterCount(), static_cast<int>(std::floor(run + 1e-9)));
}

int LessonRace::SyllablesRightFirstTime() const {
  return static_cast<int>(std::count(firstTry_.begin(), firstTry_.end(), true));
}

}  // namespace Vaskel
