#include "learning/lesson_catalogue.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "data/data_table_loader.h"
#include "framework/resource.h"
#include "learning/tone_marks.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"

namespace Vaskel {

namespace {
std::vector<std::string> SplitBars(const std::string& s) {
  if (s.empty()) return {};
  return StringUtils::GetArray<std::string>(s, '|').value_or(std::vector<std::string>{});
}
}  // namespace

LessonItem MakeLessonItem(const std::string& toned) {
  LessonItem item;
  item.toned = toned;
  std::string error;
  if (auto parsed = ParseToned(toned, error)) {
    item.letters = parsed->keys;
    item.tone = parsed->tone;
  }
  item.spoken = ToneNumbered(toned);
  item.parts = SplitSyllableParts(item.letters);
  return item;
}

bool BuildLessons(std::span<const GMLessonInfo> rows, std::vector<Lesson>& lessons, std::string& error) {
  lessons.clear();
  for (const auto& row : rows) {
    const std::string where = "LessonInfo " + std::to_string(row.Id()) + " " + row.Title + ": ";
    const auto letters = SplitBars(row.Letters), toned = SplitBars(row.Toned), spoken = SplitBars(row.Spoken);
    if (letters.empty()) return error = where + "column Letters: no items", false;
    if (toned.size() != letters.size() || spoken.size() != letters.size())
      return error = where + "columns Letters, Toned and Spoken hold " + std::to_string(letters.size()) + ", " +
                     std::to_string(toned.size()) + " and " + std::to_string(spoken.size()) + " items",
             false;
    Lesson lesson;
    lesson.id = row.Id();
    lesson.unit = row.Unit;
    lesson.title = row.Title;
    lesson.rule = row.Rule;
    for (size_t k = 0; k < letters.size(); ++k) {
      std::string parseError;
      auto parsed = ParseToned(toned[k], parseError);
      if (!parsed) return error = where + "column Toned, item " + std::to_string(k + 1) + ": " + parseError, false;
      LessonItem item;
      item.letters = letters[k];
      item.toned = toned[k];
      item.spoken = spoken[k];
      item.tone = parsed->tone;
      item.parts = SplitSyllableParts(letters[k]);
      lesson.items.push_back(std::move(item));
    }
    for (const auto& d : SplitBars(row.Drill)) {
      LessonItem item = MakeLessonItem(d);
      if (item.letters.empty()) return error = where + "column Drill: \"" + d + "\" is no pinyin", false;
      lesson.drill.push_back(std::move(item));
    }
    if (lesson.drill.empty()) return error = where + "column Drill: nothing to type", false;
    lessons.push_back(std::move(lesson));
  }
  return true;
}

const LessonCatalogue& LessonCatalogue::Instance() {
  static std::unique_ptr<LessonCatalogue> catalogue;
  static std::string loadedFrom;
  auto* resource = GameEntry::Resource();
  const std::string root = resource ? resource->ReadOnlyPath().string() : std::string();
  if (catalogue && loadedFrom == root) return *catalogue;
  catalogue = std::make_unique<LessonCatalogue>();
  loadedFrom = root;
  std::ifstream in(root + "/" + Asset, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<GMLessonInfo> rows;
  std::string error;
  if (!in && !in.eof()) {
    error = std::string(Asset) + " does not read";
  } else if (LoadTableRows(Asset, bytes, rows, error)) {
    BuildLessons(rows, catalogue->lessons_, error);
  }
  if (!error.empty()) {
    catalogue->lessons_.clear();
    catalogue->error_ = error;
    GMDebug::Error("LessonCatalogue: " + error + "; the lesson path stays empty");
  }
  return *catalogue;
}

const Lesson* LessonCatalogue::FindLessonById(int id) const {
  for (const auto& l : lessons_)
    if (l.id == id) return &l;
  return nullptr;
}

}  // namespace Vaskel
