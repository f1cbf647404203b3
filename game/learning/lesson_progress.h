#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/json_fields.h"
#include "util/singleton.h"

namespace Vaskel {

struct Lesson;

struct GMLessonStars {
  int32_t mId = 0;
  int32_t mStars = 0;  // the best a pass has earned, 1 to 3
  static constexpr auto Fields = std::tuple{vk::engine::Field("mId", &GMLessonStars::mId),
                                            vk::engine::Field("mStars", &GMLessonStars::mStars)};
};

// How a lesson went: the share right first time gives the stars, and from PassShare on
// the lesson is passed.
struct LessonScore {
  static constexpr double PassShare = 0.8;
  static constexpr double TwoStarShare = 0.9;
  int right = 0;
  int total = 0;
  double Share() const { return total > 0 ? static_cast<double>(right) / total : 0; }
  bool Passed() const { return total > 0 && Share() >= PassShare - 1e-9; }
  // 0 when not passed; three only with nothing wrong.
  int Stars() const;
};

// The stars of the lessons passed, kept in the setting store under its own key. The
// first lesson is always open; every other opens once the one before it is passed.
class LessonProgress : public Singleton<LessonProgress> {
 public:
  static constexpr const char* SaveDataKey = "LessonProgress";

  int Stars(int lessonId) const;
  bool Passed(int lessonId) const { return Stars(lessonId) > 0; }
  // Lessons open in the order given.
  bool Unlocked(int lessonId, const std::vector<Lesson>& lessons) const;
  // The first open lesson not passed yet, else the last; 0 for no lessons.
  int NextLessonId(const std::vector<Lesson>& lessons) const;
  // Keeps the best stars and puts the record into the store at once.
  void Record(int lessonId, int stars);

  int32_t mVersion = 1;
  std::vector<GMLessonStars> mList;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mVersion", &LessonProgress::mVersion),
                                            vk::engine::Field("mList", &LessonProgress::mList)};

 private:
  friend class Singleton<LessonProgress>;
  LessonProgress() = default;
  void EnsureLoaded() const;
  bool loaded_ = false;
};

}  // namespace Vaskel
