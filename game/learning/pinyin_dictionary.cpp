#include "learning/pinyin_dictionary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/utf8.h"

namespace Vaskel {

namespace {
bool ReadWhole(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !out.empty();
}

// Vowels with tone marks, and ü, as the keys a pinyin keyboard types for them.
char ToneFree(char32_t c) {
  switch (c) {
    case U'ā': case U'á': case U'ǎ': case U'à': case U'Ā': case U'Á': case U'Ǎ': case U'À': return 'a';
    case U'ē': case U'é': case U'ě': case U'è': case U'Ē': case U'É': case U'Ě': case U'È': return 'e';
    case U'ī': case U'í': case U'ǐ': case U'ì': case U'Ī': case U'Í': case U'Ǐ': case U'Ì': return 'i';
    case U'ō': case U'ó': case U'ǒ': case U'ò': case U'Ō': case U'Ó': case U'Ǒ': case U'Ò': return 'o';
    case U'ū': case U'ú': case U'ǔ': case U'ù': case U'Ū': case U'Ú': case U'Ǔ': case U'Ù': return 'u';
    case U'ü': case U'ǖ': case U'ǘ': case U'ǚ': case U'ǜ': case U'Ü': case U'Ǖ': case U'Ǘ': case U'Ǚ':
    case U'Ǜ': return 'v';
    case U'ń': case U'ň': case U'ǹ': return 'n';
    case U'ḿ': return 'm';
    default: return 0;
  }
}
}  // namespace

bool IsHanCharacter(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x323AF);
}

std::string PinyinDictionary::ToKeys(std::string_view pinyin) {
  std::string out;
  for (const auto& ch : SplitUtf8(pinyin)) {
    const char32_t c = ch.codePoint;
    if (c < 0x80) {
      const char a = static_cast<char>(c);
      if (a >= 'A' && a <= 'Z') out += static_cast<char>(a - 'A' + 'a');
      else if ((a >= 'a' && a <= 'z')) out += a;
      else if (a >= '0' && a <= '9') continue;  // tone numbers
      else out += a;  // kept, so that the syllable check refuses it
    } else if (char k = ToneFree(c)) {
      out += k;
    } else if (c == 0x0304 || c == 0x0301 || c == 0x030C || c == 0x0300) {
      continue;  // a combining tone mark after its vowel
    } else if (c == 0x0308) {
      if (!out.empty() && out.back() == 'u') out.back() = 'v';  // u + combining diaeresis
    } else {
      out += std::string(ch.bytes);
    }
  }
  return out;
}

void PinyinDictionary::LoadFromText(std::string_view syllables, std::string_view readings) {
  syllables_.clear();
  readings_.clear();
  toned_.clear();
  todayCount_.clear();
  std::istringstream s{std::string(syllables)};
  for (std::string line; std::getline(s, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    for (std::string w; words >> w;) syllables_.insert(w);
  }
  std::istringstream r{std::string(readings)};
  for (std::string line; std::getline(r, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const auto chars = SplitUtf8(std::string_view(line).substr(0, tab));
    if (chars.size() != 1 || !chars[0].valid) continue;
    const char32_t c = chars[0].codePoint;
    auto& keys = readings_[c];
    auto& toned = toned_[c];
    const auto others = line.find('\t', tab + 1);
    auto add = [&](const std::string& part) {
      std::istringstream words(part);
      for (std::string w; words >> w;) {
        if (std::find(toned.begin(), toned.end(), w) == toned.end()) toned.push_back(w);
        std::string k = ToKeys(w);
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(std::move(k));
      }
    };
    add(line.substr(tab + 1, others == std::string::npos ? std::string::npos : others - tab - 1));
    todayCount_[c] = toned.size();
    if (others != std::string::npos) add(line.substr(others + 1));
  }
}

bool PinyinDictionary::Load(const std::string& packageDir, std::string& error) {
  std::string syllables, readings;
  const auto dir = std::filesystem::path(packageDir);
  if (!ReadWhole(dir / SyllablesAsset, syllables)) {
    error = "the syllable list " + std::string(SyllablesAsset) + " is missing or empty";
    return false;
  }
  if (!ReadWhole(dir / ReadingsAsset, readings)) {
    error = "the character readings " + std::string(ReadingsAsset) + " are missing or empty";
    return false;
  }
  LoadFromText(syllables, readings);
  return true;
}

std::vector<std::string> PinyinDictionary::KeyReadings(char32_t character) const {
  auto it = readings_.find(character);
  return it == readings_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> PinyinDictionary::TonedReadings(char32_t character) const {
  auto it = toned_.find(character);
  return it == toned_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> PinyinDictionary::TodayReadings(char32_t character) const {
  auto it = toned_.find(character);
  if (it == toned_.end()) return {};
  const size_t n = todayCount_.count(character) ? todayCount_.at(character) : it->second.size();
  return {it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(std::min(n, it->second.size()))};
}

std::optional<std::pair<std::string, std::string>> PinyinDictionary::CharacterReading(const std::string& keys) const {
  char32_t pick = 0;
  std::string reading;
  bool pickAlone = false;
  for (const auto& [c, toned] : toned_) {
    if (c < 0x4E00 || c > 0x9FFF) continue;
    const auto today = TodayReadings(c);
    auto it = std::find_if(today.begin(), today.end(), [&](const std::string& r) { return ToKeys(r) == keys; });
    if (it == today.end()) continue;
    const bool alone = today.size() == 1;
    if (pick == 0 || (alone && !pickAlone) || (alone == pickAlone && c < pick)) {
      pick = c;
      reading = *it;
      pickAlone = alone;
    }
  }
  if (pick == 0) return std::nullopt;
  return std::make_pair(EncodeUtf8(pick), reading);
}

}  // namespace Vaskel
