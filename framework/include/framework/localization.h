#pragma once
// Languages and the localised string dictionary. What the game relies on: parsing a
// stored language name ("English") with unknown names rejected, the current language,
// a dictionary read from its built-in text, and GetString with "{0}" placeholders that
// answers "<NoKey>key" for a key the dictionary lacks.
//
// Dictionary text format, UTF-8 (a leading byte-order mark is skipped):
//   # comment line (first non-blank character '#')
//   key<TAB>value
// Blank lines are skipped; "\r\n" endings are accepted. In a value "\n", "\t" and "\\"
// stand for a line break, a tab and a backslash. A line without a tab, with an empty
// key, or with a key already present fails the whole parse, naming the line; nothing
// of a failed text is added.
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/framework_component.h"

namespace vk::fw {

#define VK_LANGUAGES(X)                                                                                   \
  X(Unspecified) X(Afrikaans) X(Albanian) X(Arabic) X(Basque) X(Belarusian) X(Bulgarian) X(Catalan)     \
  X(ChineseSimplified) X(ChineseTraditional) X(Croatian) X(Czech) X(Danish) X(Dutch) X(English)          \
  X(Estonian) X(Faroese) X(Finnish) X(French) X(Georgian) X(German) X(Greek) X(Hebrew) X(Hungarian)      \
  X(Icelandic) X(Indonesian) X(Italian) X(Japanese) X(Korean) X(Latvian) X(Lithuanian) X(Macedonian)     \
  X(Malayalam) X(Norwegian) X(Persian) X(Polish) X(PortugueseBrazil) X(PortuguesePortugal) X(Romanian)   \
  X(Russian) X(SerboCroatian) X(SerbianCyrillic) X(SerbianLatin) X(Slovak) X(Slovenian) X(Spanish)       \
  X(Swedish) X(Thai) X(Turkish) X(Ukrainian) X(Vietnamese)

enum class Language {
#define VK_LANGUAGE_ENUM(name) name,
  VK_LANGUAGES(VK_LANGUAGE_ENUM)
#undef VK_LANGUAGE_ENUM
};

// The enumerator's name ("ChineseSimplified").
const char* LanguageName(Language language);
// Exact, case-sensitive enumerator names only; numbers and other text are rejected.
std::optional<Language> ParseLanguage(std::string_view text);
// A POSIX locale ("zh_CN.UTF-8", "pt_BR", "en") as a language; Unspecified when unknown.
Language LanguageFromLocale(std::string_view locale);

// Replaces "{0}", "{1}", ... with the arguments' text; "{{" and "}}" are literal
// braces. Empty when a placeholder is malformed or names a missing argument.
std::optional<std::string> FormatPlaceholders(std::string_view format, const std::vector<std::string>& args);

template <class T>
std::string ToFormatArg(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return std::string(std::string_view(v));
  } else {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
  }
}

class LocalizationComponent : public FrameworkComponent {
 public:
  Language GetLanguage() const { return language_; }
  void SetLanguage(Language language) { language_ = language; }
  // The language of the user's locale (LC_ALL, LC_MESSAGES, LANG), Unspecified when
  // none is set or it is not known.
  static Language SystemLanguage();

  // Adds every entry of the text or, on a malformed line, nothing (see the format
  // above). The reason is logged and kept in LastError().
  bool ParseDictionary(std::string_view text);
  const std::string& LastError() const { return lastError_; }

  bool HasRawString(const std::string& key) const { return strings_.count(key) != 0; }
  // The value as stored; empty when missing.
  std::string GetRawString(const std::string& key) const;
  bool AddRawString(const std::string& key, const std::string& value);
  bool RemoveRawString(const std::string& key) { return strings_.erase(key) != 0; }
  void RemoveAllRawStrings() { strings_.clear(); }
  size_t DictionaryCount() const { return strings_.size(); }

  // The value with its placeholders filled; "<NoKey>key" when the key is missing and
  // "<Error>key,value" when the value's placeholders do not fit the arguments.
  template <class... Args>
  std::string GetString(const std::string& key, const Args&... args) const {
    return GetStringWithArgs(key, std::vector<std::string>{ToFormatArg(args)...});
  }
  std::string GetStringWithArgs(const std::string& key, const std::vector<std::string>& args) const;

 private:
  Language language_ = Language::Unspecified;
  std::unordered_map<std::string, std::string> strings_;
  std::string lastError_;
};

}  // namespace vk::fw
