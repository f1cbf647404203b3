#include "engine/rich_text.h"

#include <cctype>
#include <charconv>

namespace vk::engine {

namespace {

enum class Tag { Color, Size, Bold, Italic };

struct Open {
  Tag tag;
  std::optional<Color> color;
  std::optional<int> size;
};

bool IsHex(std::string_view s) {
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<Color> ReadColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') value.remove_prefix(1);
  if ((value.size() != 6 && value.size() != 8) || !IsHex(value)) return std::nullopt;
  return Color::FromHex(std::string(value).c_str());
}

std::optional<int> ReadSize(std::string_view value) {
  int size = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
  if (ec != std::errc() || end != value.data() + value.size() || size <= 0 || size > 1000) return std::nullopt;
  return size;
}

// Reads the tag at the start of `rest` (which begins with '<'); its length, or 0 when
// it is not a tag this markup knows.
size_t ReadTag(std::string_view rest, std::vector<Open>& open) {
  const size_t close = rest.find('>');
  if (close == std::string_view::npos) return 0;
  std::string_view body = rest.substr(1, close - 1);
  const size_t length = close + 1;
  if (!body.empty() && body.front() == '/') {
    body.remove_prefix(1);
    Tag tag;
    if (body == "color") tag = Tag::Color;
    else if (body == "size") tag = Tag::Size;
    else if (body == "b") tag = Tag::Bold;
    else if (body == "i") tag = Tag::Italic;
    else return 0;
    if (open.empty() || open.back().tag != tag) return 0;
    open.pop_back();
    return length;
  }
  if (body == "b" || body == "i") {
    open.push_back({body == "b" ? Tag::Bold : Tag::Italic, {}, {}});
    return length;
  }
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos) return 0;
  const std::string_view name = body.substr(0, eq);
  std::string_view value = body.substr(eq + 1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (name == "color") {
    auto color = ReadColor(value);
    if (!color) return 0;
    open.push_back({Tag::Color, color, {}});
    return length;
  }
  if (name == "size") {
    auto size = ReadSize(value);
    if (!size) return 0;
    open.push_back({Tag::Size, {}, size});
    return length;
  }
  return 0;
}

TextRun Current(const std::vector<Open>& open) {
  TextRun run;
  for (const Open& o : open) {
    if (o.color) run.color = o.color;
    if (o.size) run.size = o.size;
  }
  return run;
}

void Append(std::vector<TextRun>& runs, const TextRun& look, std::string_view text) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == look.color && runs.back().size == look.size) {
    runs.back().text += text;
    return;
  }
  TextRun run = look;
  run.text = std::string(text);
  runs.push_back(std::move(run));
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Open> open;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const TextRun before = Current(open);
    const size_t length = ReadTag(text.substr(i), open);
    if (length == 0) {
      ++i;
      continue;
    }
    Append(runs, before, text.substr(start, i - start));
    i += length;
    start = i;
  }
  Append(runs, Current(open), text.substr(start));
  return runs;
}

std::string PlainText(std::string_view text) {
  if (text.find('<') == std::string_view::npos) return std::string(text);
  std::string plain;
  for (const TextRun& run : ParseRichText(text)) plain += run.text;
  return plain;
}

bool HasStyledRuns(const std::vector<TextRun>& runs) {
  for (const TextRun& run : runs)
    if (run.color || run.size) return true;
  return false;
}

}  // namespace vk::engine
