#include "learning/level_tones.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "framework/resource.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"

namespace Vaskel {

const LevelTones& LevelTones::Instance() {
  static std::unique_ptr<LevelTones> tones;
  static std::string loadedFrom;
  auto* resource = GameEntry::Resource();
  const std::string root = resource ? resource->ReadOnlyPath().string() : std::string();
  if (tones && loadedFrom == root) return *tones;
  tones = std::make_unique<LevelTones>();
  loadedFrom = root;
  std::ifstream in(root + "/" + Asset, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (!in && !in.eof()) {
    GMDebug::Error(std::string("LevelTones: ") + Asset + " does not read; the tiles show the typed letters");
  } else if (!tones->LoadFromText(text, error)) {
    GMDebug::Error(std::string("LevelTones: ") + error + "; the tiles show the typed letters");
    tones = std::make_unique<LevelTones>();
  }
  return *tones;
}

bool LevelTones::LoadFromText(std::string_view text, std::string& error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::istringstream parts(line);
    for (std::string cell; std::getline(parts, cell, '\t');) cells.push_back(cell);
    // A leading tab, as the level tables are written.
    if (!cells.empty() && cells.front().empty()) cells.erase(cells.begin());
    if (cells.size() < 4 || cells.size() > 5) {
      error = std::string(Asset) + " line " + std::to_string(number) + ": expected table, id, text, toned spelling";
      return false;
    }
    Row row{cells[0], 0, cells[2], cells[3], cells.size() == 5 ? cells[4] : std::string()};
    try {
      row.id = std::stoi(cells[1]);
    } catch (...) {
      error = std::string(Asset) + " line " + std::to_string(number) + ": the id \"" + cells[1] + "\" is no number";
      return false;
    }
    if (auto seen = byText_.find(row.text); seen != byText_.end() && seen->second.toned != row.toned) {
      // A tile shows one spelling per text.
      error = std::string(Asset) + " line " + std::to_string(number) + ": \"" + row.text + "\" is spelt \"" +
              seen->second.toned + "\" in " + seen->second.table + " already";
      return false;
    }
    byText_[row.text] = row;
    ++count_;
  }
  return true;
}

std::string LevelTones::Toned(const std::string& text) const {
  auto it = byText_.find(text);
  return it == byText_.end() ? std::string() : it->second.toned;
}

}  // namespace Vaskel
