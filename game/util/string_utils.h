#pragma once
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vaskel {

// Text helpers shared by the protocol, the level texts and the tables.
class StringUtils {
 public:
  // The marks the game strips from verse texts: full-width and ASCII comma, full stop,
  // question mark and exclamation mark. Each backslash only escapes the mark after it.
  static constexpr std::string_view PunctuationPattern = R"([\，\。\？\！\,\.\?\!])";

  // The bytes of the gzip header the server expects: no file name, and the
  // modification-time field fixed to 19 86 02 20.
  static constexpr unsigned char GzipHeader[10] = {0x1f, 0x8b, 0x08, 0x00, 0x19, 0x86, 0x02, 0x20, 0x00, 0x00};

  // UTF-8 text -> gzip -> standard Base64 with padding.
  static std::string CompressString(std::string_view text);
  // The reverse; nullopt (and `error` says which step failed) for text that is not
  // Base64, not gzip, or not UTF-8 once inflated. Inflating stops as soon as the text
  // would pass `maxBytes`, which is then the error.
  static constexpr size_t kMaxInflatedBytes = 64u << 20;
  static std::optional<std::string> DecompressString(std::string_view text, std::string* error = nullptr,
                                                     size_t maxBytes = kMaxInflatedBytes);

  // True when `pattern` matches anywhere in `text`, matching on code points. A pattern
  // that does not compile matches nothing and is reported through `error`.
  static bool IsPunctuation(std::string_view text, std::string_view pattern, std::string* error = nullptr);
  // Removes every character, from the last down to the second, that matches `pattern`
  // on its own; the first character always stays.
  static std::string RemovePunctuation(std::string_view text, std::string_view pattern);

  // Splits on `separator` (empty parts kept) and converts each part with the invariant
  // form of numbers ("." as the decimal point, whatever the machine's locale). Answers
  // nullopt for an empty text (error left empty) and for a part that does not convert
  // (error names the part and its text).
  template <class T>
  static std::optional<std::vector<T>> GetArray(std::string_view text, char separator, std::string* error = nullptr);

  // Invariant conversions of one value; surrounding blanks and a leading "+" are allowed.
  static std::optional<int64_t> ParseInt64(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
  static std::optional<bool> ParseBool(std::string_view text);
  // Invariant "." formatting that reads back to the same value.
  static std::string FormatDouble(double value);

  static std::string Base64Encode(std::string_view bytes);
  static std::optional<std::string> Base64Decode(std::string_view text);
};

template <class T>
std::optional<T> ParseValue(std::string_view part) {
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(part);
  } else if constexpr (std::is_same_v<T, bool>) {
    return StringUtils::ParseBool(part);
  } else if constexpr (std::is_integral_v<T>) {
    auto v = StringUtils::ParseInt64(part);
    if (!v) return std::nullopt;
    if constexpr (std::is_signed_v<T>) {
      if (*v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          *v > static_cast<int64_t>(std::numeric_limits<T>::max()))
        return std::nullopt;
    } else {
      if (*v < 0 || static_cast<uint64_t>(*v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        return std::nullopt;
    }
    return static_cast<T>(*v);
  } else if constexpr (std::is_floating_point_v<T>) {
    auto v = StringUtils::ParseDouble(part);
    if (!v) return std::nullopt;
    return static_cast<T>(*v);
  } else {
    static_assert(sizeof(T) == 0, "GetArray: no invariant conversion for this type");
  }
}

template <class T>
std::optional<std::vector<T>> StringUtils::GetArray(std::string_view text, char separator, std::string* error) {
  if (error) error->clear();
  if (text.empty()) return std::nullopt;
  std::vector<T> out;
  size_t start = 0;
  int index = 0;
  while (true) {
    size_t end = text.find(separator, start);
    std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    auto v = ParseValue<T>(part);
    if (!v) {
      if (error)
        *error = "GetArray: part " + std::to_string(index) + " \"" + std::string(part) + "\" of \"" +
                 std::string(text) + "\" is not in the expected format";
      return std::nullopt;
    }
    out.push_back(std::move(*v));
    if (end == std::string_view::npos) break;
    start = end + 1;
    ++index;
  }
  return out;
}

}  // namespace Vaskel
