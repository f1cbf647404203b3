#include "learning/level_tones_check.h"

#include <set>
#include <sstream>

#include "learning/pinyin_dictionary.h"
#include "util/string_utils.h"
#include "learning/tone_marks.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {

std::vector<std::string> SplitBars(const std::string& s) {
  return StringUtils::GetArray<std::string>(s, '|').value_or(std::vector<std::string>{});
}

// Empty when `written` is one of the readings; else what is wrong. Readings the pinyin
// letters cannot write (a few rare ones such as "ê̄") are passed over.
std::string CheckReading(const std::vector<std::string>& known, const std::string& written) {
  std::string error;
  auto w = ParseToned(written, error);
  if (!w) return error;
  bool anyParsed = false;
  for (const auto& r : known) {
    auto reading = ParseToned(r, error);
    if (!reading) continue;
    anyParsed = true;
    if (reading->keys == w->keys && (w->tone == 0 || w->tone == reading->tone)) return {};
  }
  if (!anyParsed) return {};
  std::string list;
  for (const auto& r : known) list += (list.empty() ? "" : " ") + r;
  if (known.size() == 1) return "written " + written + ", but its one reading is " + list;
  return "written " + written + ", which is none of its readings " + list;
}

// A mark of the text ("，", "！"), which the tone spelling carries but nobody says.
bool IsTextMark(const std::string& c) {
  std::string error;
  auto parsed = ParseToned(c, error);
  return parsed && parsed->keys.empty();
}

}  // namespace

HanReadings ParseHanReadings(std::string_view text) {
  HanReadings out;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    auto& list = out[line.substr(0, tab)];
    std::istringstream words(line.substr(tab + 1));
    for (std::string w; words >> w;) list.push_back(w);
  }
  return out;
}

std::vector<std::string> CheckLevelTones(const LevelTones& tones, const std::vector<LevelTextRow>& levels,
                                         const HanReadings& readings) {
  std::vector<std::string> faults;
  std::set<std::string> texts;
  for (const auto& level : levels) {
    const std::string where = level.table + " " + std::to_string(level.id) + " " + level.text + ": ";
    texts.insert(level.text);
    auto it = tones.Rows().find(level.text);
    if (it == tones.Rows().end()) {
      faults.push_back(where + "no toned spelling");
      continue;
    }
    const auto& row = it->second;
    const auto keys = SplitBars(level.spell), toned = SplitBars(row.toned);
    if (keys.size() != toned.size()) {
      faults.push_back(where + "\"" + row.toned + "\" has " + std::to_string(toned.size()) + " syllables, \"" +
                       level.spell + "\" " + std::to_string(keys.size()));
      continue;
    }
    std::vector<std::string> characters;
    for (const auto& ch : SplitUtf8(level.text))
      if (IsHanCharacter(ch.codePoint)) characters.emplace_back(ch.bytes);
    // Characters and syllables pair up only when there are as many of each.
    const bool paired = characters.size() == keys.size();
    for (size_t k = 0; k < keys.size(); ++k) {
      if (auto e = CheckToned(keys[k], toned[k]); !e.empty()) {
        faults.push_back(where + "\"" + toned[k] + "\" for \"" + keys[k] + "\": " + e);
        continue;
      }
      if (!paired) continue;
      const std::string& c = characters[k];
      std::vector<std::string> known;
      if (!row.reading.empty() && row.reading.rfind(c + " ", 0) == 0) {
        known = {row.reading.substr(c.size() + 1)};
      } else if (auto r = readings.find(c); r != readings.end()) {
        known = r->second;
      }
      if (known.empty()) continue;
      if (auto e = CheckReading(known, toned[k]); !e.empty()) faults.push_back(where + c + " " + e);
    }
  }
  for (const auto& [text, row] : tones.Rows())
    if (!texts.contains(text)) faults.push_back(row.table + " " + std::to_string(row.id) + " " + text + ": a toned spelling for no level");
  return faults;
}

std::vector<std::string> CheckSpokenSentences(const LevelTones& sentences, const HanReadings& readings) {
  std::vector<std::string> faults;
  for (const auto& [shown, row] : sentences.Rows()) {
    const std::string where = row.table + " " + std::to_string(row.id) + " " + shown + ": ";
    std::string text;
    for (const auto& ch : SplitUtf8(shown)) text += ch.bytes;
    std::vector<std::string> toned;
    bool slotted = false;
    for (const auto& s : SplitBars(row.toned)) {
      if (s == "{0}" || s == "{#}") {
        slotted = true;
        const auto at = text.find(s);
        if (at == std::string::npos) faults.push_back(where + "the spelling's " + s + " is not in the text");
        else text.erase(at, s.size());
        continue;
      }
      toned.push_back(s);
    }
    if (!slotted && (text.find("{0}") != std::string::npos || text.find("{#}") != std::string::npos)) {
      faults.push_back(where + "the text's number has no syllable in the spelling");
      continue;
    }
    bool sayable = true;
    for (const auto& ch : SplitUtf8(text)) {
      const std::string c(ch.bytes);
      if (IsHanCharacter(ch.codePoint)) {
        const bool named = !row.reading.empty() && row.reading.rfind(c + " ", 0) == 0;
        if (!named && !readings.contains(c)) {
          faults.push_back(where + c + " has no reading to check it by");
          sayable = false;
        }
      } else if (!IsTextMark(c)) {
        faults.push_back(where + "\"" + c + "\" cannot be said");
        sayable = false;
      }
    }
    if (!sayable) continue;
    std::string keys, spelling;
    for (const auto& t : toned) {
      std::string error;
      auto parsed = ParseToned(t, error);
      if (!parsed) {
        faults.push_back(where + "\"" + t + "\": " + error);
        sayable = false;
        break;
      }
      keys += (keys.empty() ? "" : "|") + parsed->keys;
      spelling += (spelling.empty() ? "" : "|") + t;
    }
    if (!sayable) continue;
    size_t characters = 0;
    for (const auto& ch : SplitUtf8(text)) characters += IsHanCharacter(ch.codePoint);
    if (characters != toned.size()) {
      faults.push_back(where + "\"" + row.toned + "\" has " + std::to_string(toned.size()) + " syllables for " +
                       std::to_string(characters) + " characters");
      continue;
    }
    LevelTones one;
    std::string error;
    if (!one.LoadFromText("\t" + row.table + "\t" + std::to_string(row.id) + "\t" + text + "\t" + spelling +
                              (row.reading.empty() ? "" : "\t" + row.reading) + "\n",
                          error)) {
      faults.push_back(where + error);
      continue;
    }
    for (auto& f : CheckLevelTones(one, {{row.table, row.id, text, keys}}, readings)) faults.push_back(std::move(f));
  }
  return faults;
}

}  // namespace Vaskel
