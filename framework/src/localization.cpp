/*
 * Loads a key and value dictionary from text, looks strings up with numbered placeholders, and
 * maps locale names to languages. ParseDictionary and AddRawString fill strings_, and neither
 * replaces an existing key. Lookups do not fail hard: they return an empty or marked string
 * instead.
 */
#include "framework/localization.h"

#include <cstdlib>

#include "engine/log.h"

namespace vk::fw {

namespace {

// The position of a name serves as the numeric value of its Language in both directions, so the
// order here must match the enum.
constexpr const char* kLanguageNames[] = {
#define VK_LANGUAGE_NAME(name) #name,
    VK_LANGUAGES(VK_LANGUAGE_NAME)
#undef VK_LANGUAGE_NAME
};
constexpr size_t kLanguageCount = sizeof(kLanguageNames) / sizeof(kLanguageNames[0]);

bool Unescape(std::string_view raw, std::string& out) {
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    if (i + 1 == raw.size()) return false;
    char c = raw[++i];
    if (c == 'n') out += '\n';
    else if (c == 't') out += '\t';
    else if (c == '\\') out += '\\';
    else return false;
  }
  return true;
}

}  // namespace

const char* LanguageName(Language language) {
  auto i = static_cast<size_t>(language);
  return i < kLanguageCount ? kLanguageNames[i] : "Unspecified";
}

// The match is exact, including case.
std::optional<Language> ParseLanguage(std::string_view text) {
  for (size_t i = 0; i < kLanguageCount; ++i)
    if (text == kLanguageNames[i]) return static_cast<Language>(i);
  return std::nullopt;
}

// For "sr_RS.UTF-8@latin" the modifier is "latin", the rest shrinks to "sr_RS" and splits into
// "sr" and "RS", which gives SerbianLatin.
Language LanguageFromLocale(std::string_view locale) {
  // "ll_CC.encoding@modifier": the language, the country and, for Serbian, the script.
  std::string_view modifier;
  if (auto at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  if (auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
  std::string_view lang = locale, country;
  if (auto sep = locale.find_first_of("_-"); sep != std::string_view::npos) {
    lang = locale.substr(0, sep);
    country = locale.substr(sep + 1);
  }
  using L = Language;
  // These three languages need more than the code. A missing or other country falls to the second
  // choice, so plain "zh" is simplified Chinese.
  if (lang == "zh") return (country == "TW" || country == "HK" || country == "MO") ? L::ChineseTraditional : L::ChineseSimplified;
  if (lang == "pt") return country == "BR" ? L::PortugueseBrazil : L::PortuguesePortugal;
  if (lang == "sr") return modifier == "latin" ? L::SerbianLatin : L::SerbianCyrillic;
  struct Code {
    std::string_view code;
    Language language;
  };
  static constexpr Code kCodes[] = {
      {"af", L::Afrikaans},  {"sq", L::Albanian},   {"ar", L::Arabic},     {"eu", L::Basque},
      {"be", L::Belarusian}, {"bg", L::Bulgarian},  {"ca", L::Catalan},    {"hr", L::Croatian},
      {"cs", L::Czech},      {"da", L::Danish},     {"nl", L::Dutch},      {"en", L::English},
      {"et", L::Estonian},   {"fo", L::Faroese},    {"fi", L::Finnish},    {"fr", L::French},
      {"ka", L::Georgian},   {"de", L::German},     {"el", L::Greek},      {"he", L::Hebrew},
      {"hu", L::Hungarian},  {"is", L::Icelandic},  {"id", L::Indonesian}, {"it", L::Italian},
      {"ja", L::Japanese},   {"ko", L::Korean},     {"lv", L::Latvian},    {"lt", L::Lithuanian},
      {"mk", L::Macedonian}, {"ml", L::Malayalam},  {"nb", L::Norwegian},  {"nn", L::Norwegian},
      {"no", L::Norwegian},  {"fa", L::Persian},    {"pl", L::Polish},     {"ro", L::Romanian},
      {"ru", L::Russian},    {"sh", L::SerboCroatian}, {"sk", L::Slovak},  {"sl", L::Slovenian},
      {"es", L::Spanish},    {"sv", L::Swedish},    {"th", L::Thai},       {"tr", L::Turkish},
      {"uk", L::Ukrainian},  {"vi", L::Vietnamese},
  };
  for (const auto& c : kCodes)
    if (c.code == lang) return c.language;
  // Locales such as "C" and "POSIX" end here.
  return L::Unspecified;
}

// Replaces {n} with args[n] and turns doubled braces into single ones: "{0} of {1}" with "3" and
// "7" gives "3 of 7". A malformed format gives nullopt, not a partial text; surplus arguments are
// ignored.
std::optional<std::string> FormatPlaceholders(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{') {
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      size_t close = format.find('}', i);
      // Rejects an unclosed brace and an empty "{}".
      if (close == std::string_view::npos || close == i + 1) return std::nullopt;
      size_t index = 0;
      for (size_t k = i + 1; k < close; ++k) {
        if (format[k] < '0' || format[k] > '9') return std::nullopt;
        index = index * 10 + static_cast<size_t>(format[k] - '0');
        // Tested after each digit, so a long run of digits stops before the index can overflow.
        if (index > 1000000) return std::nullopt;
      }
      if (index >= args.size()) return std::nullopt;
      out += args[index];
      i = close;
    } else if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      return std::nullopt;
    } else {
      out += c;
    }
  }
  return out;
}

Language LocalizationComponent::SystemLanguage() {
  // The first variable that is set and not empty decides, even if its locale maps to Unspecified;
  // later ones are then not read.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageFromLocale(v);
  }
  return Language::Unspecified;
}

// Reads one "key, tab, value" entry per line. It is all or nothing: entries are collected first
// and merged only after the last line passes, so a bad line leaves strings_ unchanged.
bool LocalizationComponent::ParseDictionary(std::string_view text) {
  lastError_.clear();
  // Skips a UTF-8 byte order mark, which would otherwise become part of the first key.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::pair<std::string, std::string>> entries;
  std::unordered_map<std::string, int> lineOfKey;
  int lineNo = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& why) {
    lastError_ = "dictionary line " + std::to_string(lineNo) + ": " + why;
    engine::Log::Warning("LocalizationComponent: " + lastError_);
    return false;
  };
  // Equality is allowed so that an empty last line, as after a final newline, is visited too; the
  // end tests below then leave the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Accepts Windows line ends, whose carriage return would otherwise end up in the value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
      if (end == text.size()) break;
      continue;
    }
    // Blanks before the # are allowed, so a key can not start with #.
    if (line[first] == '#') continue;
    // The first tab divides the line; later tabs stay in the value.
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return fail("no tab between key and value");
    std::string key(line.substr(0, tab));
    if (key.empty()) return fail("empty key");
    std::string value;
    if (!Unescape(line.substr(tab + 1), value)) return fail("bad escape in the value of '" + key + "'");
    // Loading the same text twice therefore fails at its first entry.
    if (strings_.count(key)) return fail("key '" + key + "' is already in the dictionary");
    if (auto it = lineOfKey.find(key); it != lineOfKey.end())
      return fail("key '" + key + "' repeats line " + std::to_string(it->second));
    lineOfKey[key] = lineNo;
    entries.emplace_back(std::move(key), std::move(value));
    if (end == text.size()) break;
  }
  for (auto& [k, v] : entries) strings_.emplace(std::move(k), std::move(v));
  return true;
}

// A missing key and an empty value look the same to the caller.
std::string LocalizationComponent::GetRawString(const std::string& key) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? std::string() : it->second;
}

bool LocalizationComponent::AddRawString(const std::string& key, const std::string& value) {
  if (key.empty() || strings_.count(key)) return false;
  strings_.emplace(key, value);
  return true;
}

std::string LocalizationComponent::GetStringWithArgs(const std::string& key, const std::vector<std::string>& args) const {
  auto it = strings_.find(key);
  // Problems stay visible in the result: an unknown key "menu" gives "<NoKey>menu", and a bad
  // format gives the key and the raw text after "<Error>".
  if (it == strings_.end()) return "<NoKey>" + key;
  auto formatted = FormatPlaceholders(it->second, args);
  if (!formatted) return "<Error>" + key + "," + it->second;
  return *formatted;
}

}  // namespace vk::fw
