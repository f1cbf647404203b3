#pragma once
#include <optional>
#include <string>
#include <vector>

#include "learning/lesson_catalogue.h"
#include "learning/lesson_progress.h"
#include "learning/lesson_race.h"

namespace Vaskel {

// One lesson played through its three steps: hear and see each sound, type the drill in
// a race, then choose the tone of each drilled syllable as it is said. Only what is
// right the first time counts towards the stars; a wrong tone may be chosen again.
class LessonAttempt {
 public:
  enum class Step { Hear, Type, Tone, Done };
  // The tone keys, in the order they stand on the keyboard; 0 is the neutral tone.
  static constexpr int ToneKeys[] = {1, 2, 3, 4, 0};

  explicit LessonAttempt(Lesson lesson);

  const Lesson& GetLesson() const { return lesson_; }
  Step CurrentStep() const { return step_; }

  // Hear and see.
  int HearIndex() const { return hearIndex_; }
  const LessonItem& HearItem() const { return lesson_.items[hearIndex_]; }
  // On to the next sound, or to the race after the last.
  void NextHear();

  LessonRace& Race() { return *race_; }
  const LessonRace& Race() const { return *race_; }
  // After the child's last letter: on to the tones.
  void FinishRace();

  // Choose the tone.
  int ToneIndex() const { return toneIndex_; }
  const LessonItem& ToneQuestion() const { return lesson_.drill[toneIndex_]; }
  // Whether the lesson's keyboard needs the neutral-tone key.
  bool HasNeutralTone() const;
  // True when `tone` is the syllable's; right moves on (to Done after the last).
  bool ChooseTone(int tone);
  // The syllable as the chosen tone would make it, for saying it beside the right one.
  static std::string WithTone(const LessonItem& item, int tone);

  LessonScore Score() const;

 private:
  Lesson lesson_;
  Step step_ = Step::Hear;
  int hearIndex_ = 0;
  std::optional<LessonRace> race_;
  int toneIndex_ = 0;
  bool toneMissed_ = false;
  int tonesRightFirstTime_ = 0;
};

}  // namespace Vaskel
