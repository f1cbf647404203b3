// Checks the levels' toned spellings against the level tables and the Unicode Han
// database's readings, and the spoken sentences' against the readings alone, so a wrong
// tone fails the build, not a child's lesson.
//
//   tone_check <LevelTones.txt> <HanReadings.txt> <stamp> [--spoken <SpokenSentences.txt>] <LevelInfoN.txt>...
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
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "learning/level_tones_check.h"
#include "learning/spoken_sentences.h"

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

template <class Row>
bool AddLevels(const std::filesystem::path& path, const std::string& text, std::vector<Vaskel::LevelTextRow>& out,
               std::string& error) {
  std::vector<Row> rows;
  if (!Vaskel::LoadTableRows(path.filename().string(),
                             std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), rows, error))
    return false;
  for (const auto& row : rows) out.push_back({std::string(Row::TableName), row.Id(), row.Text, row.Spell});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: tone_check <LevelTones.txt> <HanReadings.txt> <stamp> [--spoken <SpokenSentences.txt>] "
                 "<LevelInfoN.txt>...\n";
    return 2;
  }
  std::string tonesText, readingsText;
  if (!ReadFile(argv[1], tonesText)) return std::cerr << argv[1] << ": cannot read the file\n", 1;
  if (!ReadFile(argv[2], readingsText)) return std::cerr << argv[2] << ": cannot read the file\n", 1;
  Vaskel::LevelTones tones;
  std::string error;
  if (!tones.LoadFromText(tonesText, error)) return std::cerr << "error: " << error << "\n", 1;
  const auto readings = Vaskel::ParseHanReadings(readingsText);
  if (readings.empty()) return std::cerr << argv[2] << ": no readings\n", 1;

  int first = 4;
  std::vector<std::string> faults;
  if (argc > 5 && std::string(argv[4]) == "--spoken") {
    first = 6;
    std::string spokenText;
    if (!ReadFile(argv[5], spokenText)) return std::cerr << argv[5] << ": cannot read the file\n", 1;
    Vaskel::SpokenSentences spoken;
    if (!spoken.LoadFromText(spokenText, error)) return std::cerr << argv[5] << ": " << error << "\n", 1;
    for (auto& f : Vaskel::CheckSpokenSentences(spoken.Rows(), readings)) faults.push_back(std::string(argv[5]) + ": " + f);
  }
  std::vector<Vaskel::LevelTextRow> levels;
  for (int i = first; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    std::string text;
    if (!ReadFile(path, text)) return std::cerr << path.string() << ": cannot read the file\n", 1;
    const std::string name = path.stem().string();
    bool ok = false;
    if (name == Vaskel::GMLevelInfo1::TableName) ok = AddLevels<Vaskel::GMLevelInfo1>(path, text, levels, error);
    else if (name == Vaskel::GMLevelInfo2::TableName) ok = AddLevels<Vaskel::GMLevelInfo2>(path, text, levels, error);
    else if (name == Vaskel::GMLevelInfo3::TableName) ok = AddLevels<Vaskel::GMLevelInfo3>(path, text, levels, error);
    else if (name == Vaskel::GMLevelInfo4::TableName) ok = AddLevels<Vaskel::GMLevelInfo4>(path, text, levels, error);
    else error = path.string() + ": not a level table";
    if (!ok) return std::cerr << "error: " << error << "\n", 1;
  }

  for (auto& f : Vaskel::CheckLevelTones(tones, levels, readings)) faults.push_back(std::string(argv[1]) + ": " + f);
  for (const auto& f : faults) std::cerr << f << "\n";
  if (!faults.empty()) {
    std::cerr << "error: " << faults.size() << " toned spellings are wrong\n";
    return 1;
  }
  std::ofstream stamp(argv[3], std::ios::trunc);
  stamp << levels.size() << " levels checked\n";
  return stamp ? 0 : 1;
}
