#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/gm_lesson_info.h"
#include "learning/pinyin_parts.h"

namespace Vaskel {

// One sound of a lesson: what is typed, what is shown, what the voice is handed.
struct LessonItem {
  std::string letters;  // as typed, ü as v
  std::string toned;    // as school writes it
  std::string spoken;   // tone numbers, 5 for the neutral tone
  int tone = 0;         // 1 to 4, 0 for the neutral tone or none
  SyllableParts parts;
};

struct Lesson {
  int id = 0;
  int unit = 0;
  std::string title, rule;
  std::vector<LessonItem> items;  // heard and seen
  std::vector<LessonItem> drill;  // typed, and their tones chosen
};

// The lessons of a table's rows, in their order; false with the row and the column at
// fault when a row cannot make a lesson (lists of unequal length, a spelling that does
// not parse, an empty drill).
bool BuildLessons(std::span<const GMLessonInfo> rows, std::vector<Lesson>& lessons, std::string& error);
LessonItem MakeLessonItem(const std::string& toned);

// The game's lesson path, read from the package's binary table on first use.
class LessonCatalogue {
 public:
  static constexpr const char* Asset = "Assets/GameMain/GMResources/DataTables/Bytes/LessonInfo.bytes";
  static const LessonCatalogue& Instance();

  const std::vector<Lesson>& Lessons() const { return lessons_; }
  const Lesson* FindLessonById(int id) const;
  // Why the path is empty, for the log and the screen.
  const std::string& Error() const { return error_; }

 private:
  std::vector<Lesson> lessons_;
  std::string error_;
};

}  // namespace Vaskel
