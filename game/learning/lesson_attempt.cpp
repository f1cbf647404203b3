#include "learning/lesson_attempt.h"

#include <algorithm>

namespace Vaskel {

LessonAttempt::LessonAttempt(Lesson lesson) : lesson_(std::move(lesson)) {
  race_.emplace(lesson_.drill);
  if (lesson_.items.empty()) step_ = Step::Type;
}

void LessonAttempt::NextHear() {
  if (step_ != Step::Hear) return;
  if (++hearIndex_ >= static_cast<int>(lesson_.items.size())) {
    hearIndex_ = static_cast<int>(lesson_.items.size()) - 1;
    step_ = Step::Type;
  }
}

void LessonAttempt::FinishRace() {
  if (step_ == Step::Type && race_->Finished()) step_ = lesson_.drill.empty() ? Step::Done : Step::Tone;
}

bool LessonAttempt::HasNeutralTone() const {
  return std::any_of(lesson_.drill.begin(), lesson_.drill.end(), [](const LessonItem& d) { return d.tone == 0; });
}

bool LessonAttempt::ChooseTone(int tone) {
  if (step_ != Step::Tone) return false;
  if (tone != ToneQuestion().tone) {
    toneMissed_ = true;
    return false;
  }
  if (!toneMissed_) ++tonesRightFirstTime_;
  toneMissed_ = false;
  if (++toneIndex_ >= static_cast<int>(lesson_.drill.size())) {
    toneIndex_ = static_cast<int>(lesson_.drill.size()) - 1;
    step_ = Step::Done;
  }
  return true;
}

std::string LessonAttempt::WithTone(const LessonItem& item, int tone) {
  return item.letters + std::to_string(tone == 0 ? 5 : tone);
}

LessonScore LessonAttempt::Score() const {
  LessonScore s;
  s.right = race_->SyllablesRightFirstTime() + tonesRightFirstTime_;
  s.total = static_cast<int>(lesson_.drill.size()) * 2;
  return s;
}

}  // namespace Vaskel
