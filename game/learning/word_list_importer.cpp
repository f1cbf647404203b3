#include "learning/word_list_importer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "learning/tone_marks.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == 0x3000 || c == 0xFEFF; }

std::string_view Trim(std::string_view s) {
  auto chars = SplitUtf8(s);
  size_t begin = 0, end = chars.size();
  while (begin < end && IsSpace(chars[begin].codePoint)) ++begin;
  while (end > begin && IsSpace(chars[end - 1].codePoint)) --end;
  if (begin == end) return {};
  const char* first = chars[begin].bytes.data();
  const char* last = chars[end - 1].bytes.data() + chars[end - 1].bytes.size();
  return {first, static_cast<size_t>(last - first)};
}

// How a character is named in a reason: itself when it prints, else its code.
std::string Shown(const Utf8Char& c) {
  if (c.valid && c.codePoint >= 0x20 && c.codePoint != 0x7F && !(c.codePoint >= 0x80 && c.codePoint < 0xA0))
    return "“" + std::string(c.bytes) + "”";
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.codePoint));
  return code;
}

// The characters part ends at the first comma (either width), semicolon or tab.
size_t SeparatorAt(std::string_view line, size_t& width) {
  size_t at = std::string_view::npos;
  width = 0;
  for (std::string_view sep : {std::string_view(","), std::string_view("，"), std::string_view(";"),
                               std::string_view("；"), std::string_view("\t")}) {
    size_t p = line.find(sep);
    if (p < at) {
      at = p;
      width = sep.size();
    }
  }
  return at;
}

std::vector<std::string> SplitSyllables(std::string_view pinyin) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : pinyin) {
    if (c == '|' || c == ' ' || c == '\'' || c == '-') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

// One line's entry, or the reason it is refused.
bool ReadEntry(std::string_view line, const PinyinDictionary& dictionary, WordEntry& entry, std::string& reason) {
  size_t sepWidth = 0;
  const size_t sep = SeparatorAt(line, sepWidth);
  const std::string_view textPart = Trim(line.substr(0, sep));
  const std::string_view pinyinPart = sep == std::string_view::npos ? std::string_view() : Trim(line.substr(sep + sepWidth));
  if (textPart.empty()) {
    reason = "没有汉字";
    return false;
  }
  const auto chars = SplitUtf8(textPart);
  for (const auto& c : chars) {
    if (!c.valid) {
      reason = "不是UTF-8文字";
      return false;
    }
    if (!IsHanCharacter(c.codePoint)) {
      reason = Shown(c) + "不是汉字";
      return false;
    }
  }
  if (chars.size() > WordListImporter::MaxCharacters) {
    reason = "超过" + std::to_string(WordListImporter::MaxCharacters) + "个字";
    return false;
  }
  if (!IsValidUtf8(pinyinPart)) {
    reason = "拼音不是UTF-8文字";
    return false;
  }
  std::vector<std::string> keys, toned;
  if (!pinyinPart.empty()) {
    const auto written = SplitSyllables(pinyinPart);
    std::vector<std::optional<int>> tones;
    for (const auto& s : written) {
      std::string k = PinyinDictionary::ToKeys(s);
      if (!dictionary.IsSyllable(k)) {
        reason = "“" + s + "”不是拼音音节";
        return false;
      }
      keys.push_back(std::move(k));
      tones.push_back(WrittenTone(s));
    }
    if (keys.size() != chars.size()) {
      reason = std::to_string(chars.size()) + "个字配了" + std::to_string(keys.size()) + "个音节";
      return false;
    }
    for (size_t i = 0; i < chars.size(); ++i) {
      const auto readings = dictionary.TonedReadings(chars[i].codePoint);
      if (readings.empty()) {
        reason = Shown(chars[i]) + "的读音不详，无法核对拼音";
        return false;
      }
      // A tone given must be one of the character's; the neutral tone goes with any.
      const int tone = tones[i].value_or(0);
      const bool known = std::any_of(readings.begin(), readings.end(), [&](const std::string& r) {
        return PinyinDictionary::ToKeys(r) == keys[i] && (tone == 0 || WrittenTone(r).value_or(0) == tone);
      });
      if (!known) {
        reason = Shown(chars[i]) + "的读音是" + Join(readings, "、") + "，不是“" + written[i] + "”";
        return false;
      }
    }
    // Written with tones anywhere, a syllable without one is the neutral tone ("mā ma").
    if (std::any_of(tones.begin(), tones.end(), [](const auto& t) { return t.has_value(); }))
      for (size_t i = 0; i < keys.size(); ++i) toned.push_back(MarkTone(keys[i], tones[i].value_or(0)));
  } else {
    for (const auto& c : chars) {
      // Today's readings only, so 小鸟 is not refused for a diǎo no child meets.
      const auto readings = dictionary.TodayReadings(c.codePoint);
      if (readings.empty()) {
        reason = Shown(c) + "的读音不详，请写上拼音";
        return false;
      }
      if (readings.size() > 1) {
        reason = Shown(c) + "有几个读音（" + Join(readings, "、") + "），请写上拼音";
        return false;
      }
      keys.push_back(PinyinDictionary::ToKeys(readings.front()));
      toned.push_back(readings.front());
    }
  }
  entry.text = std::string(textPart);
  entry.spell = Join(keys, "|");
  entry.toned = toned.empty() ? ChooseTonedSpelling(entry.text, entry.spell, dictionary) : Join(toned, "|");
  return true;
}

// A CSV's first line naming its columns ("词语,拼音", "word,pinyin") rather than a word:
// its pinyin column holds no letter, or is called so.
bool IsHeader(std::string_view line) {
  size_t width = 0;
  const size_t sep = SeparatorAt(line, width);
  if (sep == std::string_view::npos) return false;
  const std::string second(Trim(line.substr(sep + width)));
  std::string lower;
  bool letter = false;
  for (char c : second) {
    const char l = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    letter = letter || (l >= 'a' && l <= 'z');
    lower += l;
  }
  return !letter || lower == "pinyin";
}

}  // namespace

std::string ChooseTonedSpelling(std::string_view text, std::string_view spell, const PinyinDictionary& dictionary) {
  const auto chars = SplitUtf8(text);
  const auto keys = SplitSyllables(spell);
  std::vector<std::string> toned;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string chosen;
    if (i < chars.size())
      for (const auto& reading : dictionary.TonedReadings(chars[i].codePoint))
        if (PinyinDictionary::ToKeys(reading) == keys[i]) {
          chosen = reading;
          break;
        }
    toned.push_back(chosen.empty() ? MarkTone(keys[i], 0) : chosen);
  }
  return Join(toned, "|");
}

std::string WordListImport::Report() const {
  std::string out;
  if (!fileError.empty()) out += fileError + "\n";
  for (const auto& p : problems) out += "第" + std::to_string(p.line) + "行：" + p.reason + "\n";
  const int more = problemCount - static_cast<int>(problems.size());
  if (more > 0) out += "还有" + std::to_string(more) + "行有问题\n";
  return out;
}

WordListImport WordListImporter::Import(std::string_view bytes, const PinyinDictionary& dictionary) {
  WordListImport result;
  if (bytes.size() > MaxBytes) {
    result.fileError = "文件太大（最多" + std::to_string(MaxBytes / 1024) + " KB）";
    return result;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  int lineNo = 0;
  bool firstContent = true;
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!IsValidUtf8(line)) {
      ++result.problemCount;
      if (result.problems.size() < MaxProblemsKept) result.problems.push_back({lineNo, "不是UTF-8文字"});
      continue;
    }
    line = Trim(line);
    if (line.empty() || line.starts_with('#')) continue;
    if (result.entries.size() >= MaxEntries) {
      result.fileError = "词语太多（最多" + std::to_string(MaxEntries) + "个）";
      result.entries.clear();
      return result;
    }
    WordEntry entry;
    std::string reason;
    const bool first = std::exchange(firstContent, false);
    if (ReadEntry(line, dictionary, entry, reason)) {
      result.entries.push_back(std::move(entry));
    } else if (first && IsHeader(line)) {
      continue;
    } else {
      ++result.problemCount;
      if (result.problems.size() < MaxProblemsKept) result.problems.push_back({lineNo, std::move(reason)});
    }
  }
  if (result.problemCount == 0 && result.entries.empty()) result.fileError = "文件里没有词语";
  // Nothing of a refused file is kept.
  if (!result.Ok()) result.entries.clear();
  return result;
}

}  // namespace Vaskel
