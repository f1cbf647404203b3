#include "learning/lesson_progress.h"

#include <algorithm>

#include "learning/lesson_catalogue.h"
#include "profile/stored_record.h"

namespace Vaskel {

int LessonScore::Stars() const {
  if (!Passed()) return 0;
  if (right >= total) return 3;
  return Share() >= TwoStarShare - 1e-9 ? 2 : 1;
}

void LessonProgress::EnsureLoaded() const {
  if (loaded_) return;
  auto* self = const_cast<LessonProgress*>(this);
  self->loaded_ = true;
  LessonProgress read;
  read.loaded_ = true;
  // A damaged record is kept aside by the store and the path starts from the first
  // lesson again: the child loses stars, never the game.
  if (LoadStoredRecord(SaveDataKey, read) != StoredRecordState::Loaded) return;
  for (auto& s : read.mList) {
    if (s.mId <= 0 || s.mStars <= 0) continue;
    s.mStars = std::min(s.mStars, 3);
    auto it = std::find_if(self->mList.begin(), self->mList.end(), [&](const GMLessonStars& k) { return k.mId == s.mId; });
    if (it == self->mList.end()) self->mList.push_back(s);
    else it->mStars = std::max(it->mStars, s.mStars);
  }
}

int LessonProgress::Stars(int lessonId) const {
  EnsureLoaded();
  for (const auto& s : mList)
    if (s.mId == lessonId) return s.mStars;
  return 0;
}

bool LessonProgress::Unlocked(int lessonId, const std::vector<Lesson>& lessons) const {
  for (size_t k = 0; k < lessons.size(); ++k)
    if (lessons[k].id == lessonId) return k == 0 || Passed(lessons[k - 1].id);
  return false;
}

int LessonProgress::NextLessonId(const std::vector<Lesson>& lessons) const {
  for (const auto& l : lessons)
    if (!Passed(l.id)) return Unlocked(l.id, lessons) ? l.id : 0;
  return lessons.empty() ? 0 : lessons.back().id;
}

void LessonProgress::Record(int lessonId, int stars) {
  EnsureLoaded();
  if (stars <= 0) return;
  stars = std::min(stars, 3);
  auto it = std::find_if(mList.begin(), mList.end(), [&](const GMLessonStars& s) { return s.mId == lessonId; });
  if (it == mList.end()) mList.push_back({lessonId, stars});
  else if (it->mStars >= stars) return;
  else it->mStars = stars;
  SaveStoredRecord(SaveDataKey, *this);
}

}  // namespace Vaskel
