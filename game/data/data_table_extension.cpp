/*
 * Turns the raw text and bytes of data tables into rows, cells and typed values. For text,
 * ForEachTextRow yields lines, SplitRowCells cuts a line into cells and the Parse functions
 * convert one cell; ForEachBinaryRow cuts a binary table into records. The functions share no
 * mutable state and report bad input through an empty optional or false. The views and spans they
 * hand out point into the caller's buffer, which must outlive them.
 */
#include "data/data_table_extension.h"

#include <charconv>
#include <cmath>

namespace Vaskel {

// No entry holds a "_", so SplitDataTableName gives each an empty tableName and it stands for the
// unnamed table of its row class.
const std::vector<std::string_view> DataTableNameList::DataTableNames = {
    "AEnergyInfo",  "AIntelligenceInfo", "AMoralityInfo", "AwardInfo",         "BattlePatternInfo", "BlockInfo",
    "CharacterInfo", "CheckinInfo",      "EntityInfo",    "FashionInfo",       "GiftInfo",          "HeroInfo",
    "InitInfo",     "LearningPointInfo", "LevelInfo",     "LevelInfo1",        "LevelInfo2",        "LevelInfo3",
    "LevelInfo4",   "MatchInfo",         "NameInfo",      "OnLineRewardInfo",  "ParamInfo",         "PlayerExpInfo",
    "RankInfo",     "RewardInfo",        "SkillInfo",     "SoundInfo",         "UIFormInfo",        "UISoundInfo",
    "WeaponInfo",   "ZJAdvertisingInfo", "ZJDictionaryInfo", "ZJEffectInfo",   "ZJStatisticsInfo"};

namespace DataTableExtension {

std::optional<int> ParseInt(std::string_view cell) {
  if (cell.empty()) return std::nullopt;
  // from_chars refuses a leading '+', which hand-authored tables may carry.
  if (cell.front() == '+') cell.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  // Checking end refuses a cell that merely starts with a number: "12abc" stops at "a" and gives
  // nullopt, not 12. A value too large for int arrives as an error in ec.
  if (ec != std::errc{} || end != cell.data() + cell.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view cell) {
  if (cell.empty()) return std::nullopt;
  if (cell.front() == '+') cell.remove_prefix(1);
  float value = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value, std::chars_format::general);
  // from_chars accepts "inf" and "nan" as numbers, hence the finite check.
  if (ec != std::errc{} || end != cell.data() + cell.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view cell) {
  auto equalsNoCase = [&](std::string_view word) {
    if (cell.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      char c = cell[i];
      // Folds the cell but not the word, so the words passed in must be lower case.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsNoCase("true")) return true;
  if (equalsNoCase("false")) return false;
  return std::nullopt;
}

namespace {
// N is deduced from the caller's array. On failure out may already hold the earlier components, so
// callers pass a local array and use it only after true.
template <size_t N>
bool ParseFloatList(std::string_view cell, float (&out)[N]) {
  size_t start = 0;
  for (size_t i = 0; i < N; ++i) {
    size_t comma = cell.find(',', start);
    // A comma must follow each piece but the last. With N = 3, "1,2" fails at i = 1 because no
    // comma is left, and "1,2,3,4" fails at i = 2 because one still is.
    if ((i + 1 < N) != (comma != std::string_view::npos)) return false;
    std::string_view piece = cell.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    auto v = ParseFloat(piece);
    if (!v) return false;
    out[i] = *v;
    start = comma + 1;
  }
  return true;
}
}  // namespace

std::optional<vk::engine::Vec2> ParseVector2(std::string_view cell) {
  float f[2];
  if (!ParseFloatList(cell, f)) return std::nullopt;
  return vk::engine::Vec2{f[0], f[1]};
}
std::optional<vk::engine::Vec3> ParseVector3(std::string_view cell) {
  float f[3];
  if (!ParseFloatList(cell, f)) return std::nullopt;
  return vk::engine::Vec3{f[0], f[1], f[2]};
}
bool ParseVector4(std::string_view cell, float (&value)[4]) {
  float f[4];
  if (!ParseFloatList(cell, f)) return false;
  // Copied once all four components have parsed, so value keeps its old contents on failure.
  for (int i = 0; i < 4; ++i) value[i] = f[i];
  return true;
}
std::optional<vk::engine::Quat> ParseQuaternion(std::string_view cell) {
  float f[4];
  if (!ParseFloatList(cell, f)) return std::nullopt;
  vk::engine::Quat q;
  // Assigning by name fixes the cell order as x, y, z, w, whatever order Quat declares its fields
  // in.
  q.x = f[0];
  q.y = f[1];
  q.z = f[2];
  q.w = f[3];
  return q;
}
std::optional<vk::engine::Rect> ParseRect(std::string_view cell) {
  float f[4];
  if (!ParseFloatList(cell, f)) return std::nullopt;
  return vk::engine::Rect{f[0], f[1], f[2], f[3]};
}
std::optional<vk::engine::Color> ParseColor(std::string_view cell) {
  float f[4];
  if (!ParseFloatList(cell, f)) return std::nullopt;
  return vk::engine::Color{f[0], f[1], f[2], f[3]};
}
bool ParseColor32(std::string_view cell, uint8_t (&value)[4]) {
  uint8_t out[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t comma = cell.find(',', start);
    if ((i < 3) != (comma != std::string_view::npos)) return false;
    auto v = ParseInt(cell.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // The range check has to come before the cast, which would turn 256 into 0.
    if (!v || *v < 0 || *v > 255) return false;
    out[i] = static_cast<uint8_t>(*v);
    start = comma + 1;
  }
  for (int i = 0; i < 4; ++i) value[i] = out[i];
  return true;
}

std::vector<std::string_view> SplitRowCells(std::string_view rowText) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    size_t tab = rowText.find(DataSplitSeparators, start);
    std::string_view cell = rowText.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    while (!cell.empty() && cell.front() == DataTrimSeparators) cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == DataTrimSeparators) cell.remove_suffix(1);
    cells.push_back(cell);
    // Testing after the push keeps a trailing empty cell: "7\t" gives "7" and "", and an empty row
    // gives one empty cell.
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return cells;
}

bool ForEachTextRow(std::string_view text, const std::function<bool(int, std::string_view)>& onRow) {
  // Editors on some systems save UTF-8 with a byte-order mark; left in place it would
  // turn a first "#" line into a row.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Counted before blank and "#" lines are skipped, so the number matches the line an editor
    // shows.
    ++lineNumber;
    pos = end + 1;
    // Takes CRLF as one line end; otherwise its "\n" would count as an extra empty line and shift
    // the later numbers.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
    if (line.empty() || line.front() == '#') continue;
    if (!onRow(lineNumber, line)) return false;
  }
  return true;
}

bool ForEachBinaryRow(std::span<const uint8_t> bytes, const std::function<bool(int, std::span<const uint8_t>)>& onRow,
                      std::string& error) {
  size_t pos = 0;
  int rowIndex = 0;
  while (pos < bytes.size()) {
    ++rowIndex;
    uint32_t length = 0;
    int shift = 0;
    bool done = false;
    const size_t start = pos;
    // Each byte carries seven bits of the length, lowest first, and a set top bit means another
    // follows: AC 02 gives 44 + (2 << 7) = 300. The limit of 35 stops after five bytes.
    while (shift < 35 && pos < bytes.size()) {
      const uint8_t b = bytes[pos++];
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      shift += 7;
      if ((b & 0x80) == 0) {
        done = true;
        break;
      }
    }
    if (!done) {
      error = "row " + std::to_string(rowIndex) + ": length at offset " + std::to_string(start) +
              (shift >= 35 ? " is longer than 5 bytes" : " is cut off by the end of the file");
      return false;
    }
    const int32_t signedLength = static_cast<int32_t>(length);
    // Comparing with the bytes left avoids the overflow that pos + length could cause. A five-byte
    // length with bit 31 set reads as negative and is refused here too.
    if (signedLength <= 0 || static_cast<size_t>(signedLength) > bytes.size() - pos) {
      error = "row " + std::to_string(rowIndex) + ": length " + std::to_string(signedLength) + " at offset " +
              std::to_string(start) + " is not between 1 and the " + std::to_string(bytes.size() - pos) +
              " byte(s) left";
      return false;
    }
    // A refusal by onRow leaves error untouched, which lets callers tell it from a framing
    // failure.
    if (!onRow(rowIndex, bytes.subspan(pos, static_cast<size_t>(signedLength)))) return false;
    pos += static_cast<size_t>(signedLength);
  }
  return true;
}

std::optional<DataTableName> SplitDataTableName(std::string_view dataTableName) {
  if (dataTableName.empty()) return std::nullopt;
  size_t first = dataTableName.find('_');
  if (first == std::string_view::npos) return DataTableName{std::string(dataTableName), {}};
  // A second "_" refuses the name: "HeroInfo_X" gives "HeroInfo" and "X", "HeroInfo_X_Y" gives
  // nullopt.
  if (dataTableName.find('_', first + 1) != std::string_view::npos) return std::nullopt;
  return DataTableName{std::string(dataTableName.substr(0, first)), std::string(dataTableName.substr(first + 1))};
}

std::string MissingRowTypeWarning(std::string_view className) {
  return "Can not get data row type with class name '" + std::string(className) + "'.";
}

}  // namespace DataTableExtension
}  // namespace Vaskel
