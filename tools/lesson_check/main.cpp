// Checks the pinyin lessons against the rules of pinyin and the Unicode Han database's
// readings, so a wrong tone fails the build, not a child's lesson.
//
//   lesson_check <LessonInfo.txt> <HanReadings.txt> <stamp>
//
// Every fault is printed; the stamp file is written only when there is none.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "data/data_table_loader.h"
#include "data/gm_lesson_info.h"
#include "learning/lesson_check.h"

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: lesson_check <LessonInfo.txt> <HanReadings.txt> <stamp>\n";
    return 2;
  }
  std::string lessonsText, readingsText;
  if (!ReadFile(argv[1], lessonsText)) return std::cerr << argv[1] << ": cannot read the file\n", 1;
  if (!ReadFile(argv[2], readingsText)) return std::cerr << argv[2] << ": cannot read the file\n", 1;
  const auto readings = Vaskel::ParseHanReadings(readingsText);
  if (readings.empty()) return std::cerr << argv[2] << ": no readings\n", 1;
  std::vector<Vaskel::GMLessonInfo> rows;
  std::string error;
  const std::filesystem::path path = argv[1];
  if (!Vaskel::LoadTableRows(path.filename().string(),
                             std::span(reinterpret_cast<const uint8_t*>(lessonsText.data()), lessonsText.size()), rows,
                             error))
    return std::cerr << "error: " << error << "\n", 1;
  const auto faults = Vaskel::CheckLessons(rows, readings);
  for (const auto& f : faults) std::cerr << argv[1] << ": " << f << "\n";
  if (!faults.empty()) {
    std::cerr << "error: " << faults.size() << " faults in the lessons\n";
    return 1;
  }
  std::ofstream stamp(argv[3], std::ios::trunc);
  stamp << rows.size() << " lessons checked\n";
  return stamp ? 0 : 1;
}
