#include "learning/lesson_check.h"

#include <set>
#include <utility>

#include "learning/lesson_catalogue.h"
#include "learning/pinyin_parts.h"
#include "learning/tone_marks.h"

namespace Vaskel {

namespace {

// Every syllable a character is read as, letters and tone.
std::set<std::pair<std::string, int>> Syllables(const HanReadings& readings) {
  std::set<std::pair<std::string, int>> out;
  std::string error;
  for (const auto& [ch, list] : readings)
    for (const auto& r : list)
      if (auto parsed = ParseToned(r, error)) out.insert({parsed->keys, parsed->tone});
  return out;
}

bool IsReading(const std::set<std::pair<std::string, int>>& syllables, const LessonItem& item) {
  if (item.tone != 0) return syllables.contains({item.letters, item.tone});
  // A neutral tone is a syllable of any tone read lightly.
  for (int tone = 0; tone <= 4; ++tone)
    if (syllables.contains({item.letters, tone})) return true;
  return false;
}

std::string CheckSpelling(const std::string& letters, const std::string& toned) {
  if (auto e = CheckToned(letters, toned); !e.empty()) return e;
  return CheckUmlautRule(letters, toned);
}

}  // namespace

std::vector<std::string> CheckLessons(std::span<const GMLessonInfo> rows, const HanReadings& readings) {
  std::vector<std::string> faults;
  std::vector<Lesson> lessons;
  std::string error;
  if (!BuildLessons(rows, lessons, error)) return {error};
  const auto syllables = Syllables(readings);
  int lastUnit = 0;
  for (size_t n = 0; n < rows.size(); ++n) {
    const auto& row = rows[n];
    const auto& lesson = lessons[n];
    const std::string where = "LessonInfo " + std::to_string(row.Id()) + " " + row.Title + ": ";
    if (row.Id() != static_cast<int>(n) + 1)
      faults.push_back(where + "lessons unlock in order and are numbered 1, 2, …; this one should be " +
                       std::to_string(n + 1));
    if (row.Unit < lastUnit)
      faults.push_back(where + "unit " + std::to_string(row.Unit) + " comes after unit " + std::to_string(lastUnit));
    lastUnit = row.Unit;
    for (size_t k = 0; k < lesson.items.size(); ++k) {
      const auto& item = lesson.items[k];
      const std::string at = where + "item " + std::to_string(k + 1) + " \"" + item.toned + "\": ";
      if (auto e = CheckSpelling(item.letters, item.toned); !e.empty()) {
        faults.push_back(at + e);
        continue;
      }
      const auto name = InitialName(item.letters);
      const std::string expected = name ? *name : ToneNumbered(item.toned);
      if (item.spoken != expected)
        faults.push_back(at + "said \"" + item.spoken + "\", but " + (name ? "the books name it " : "it reads ") +
                         "\"" + expected + "\"");
      // A final shown alone (iū, üē) need be no syllable; a whole syllable must be one.
      else if (!name && !IsFinal(item.letters) && !IsReading(syllables, item))
        faults.push_back(at + "no character is read so");
    }
    for (const auto& item : lesson.drill) {
      const std::string at = where + "drill \"" + item.toned + "\": ";
      if (auto e = CheckSpelling(item.letters, item.toned); !e.empty()) {
        faults.push_back(at + e);
        continue;
      }
      if (!IsReading(syllables, item)) faults.push_back(at + "no character is read so");
    }
  }
  return faults;
}

}  // namespace Vaskel
