#include "engine/json_salvage.h"

#include <optional>

#include "engine/json_fields.h"
#include "engine/json_nesting.h"

namespace vk::engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t SkipSpace(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return pos;
}

// One past the string token starting at `pos` (a quote), or npos when it never ends.
std::size_t StringEnd(std::string_view text, std::size_t pos) {
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      return i + 1;
  }
  return std::string_view::npos;
}

// One past the value starting at `pos`, found by its brackets and strings only; what
// is inside is checked when the value is parsed.
std::size_t ValueEnd(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return std::string_view::npos;
  const char first = text[pos];
  if (first == '"') return StringEnd(text, pos);
  if (first != '[' && first != '{') {
    std::size_t i = pos;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
    return i == pos ? std::string_view::npos : i;
  }
  int depth = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = StringEnd(text, i);
      if (i == std::string_view::npos) return i;
      --i;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (--depth == 0) return i + 1;
    }
  }
  return std::string_view::npos;
}

struct MemberRead {
  SalvagedMember member;
  std::size_t end = 0;  // one past the value
};

// The member `"key": value` at `pos`, or nullopt with `why`.
std::optional<MemberRead> ReadMember(std::string_view text, std::size_t pos, std::string& why) {
  if (pos >= text.size() || text[pos] != '"') {
    why = "expected a key";
    return std::nullopt;
  }
  const std::size_t keyEnd = StringEnd(text, pos);
  if (keyEnd == std::string_view::npos) {
    why = "the key never ends";
    return std::nullopt;
  }
  nlohmann::json key;
  if (!ParseJsonText(text.substr(pos, keyEnd - pos), key, why) || !key.is_string()) {
    if (why.empty()) why = "the key is not a string";
    return std::nullopt;
  }
  std::size_t at = SkipSpace(text, keyEnd);
  if (at >= text.size() || text[at] != ':') {
    why = "expected ':' after the key";
    return std::nullopt;
  }
  at = SkipSpace(text, at + 1);
  const std::size_t valueEnd = ValueEnd(text, at);
  if (valueEnd == std::string_view::npos) {
    why = "the value never ends";
    return std::nullopt;
  }
  MemberRead out;
  if (!ParseJsonText(text.substr(at, valueEnd - at), out.member.value, why)) return std::nullopt;
  out.member.key = key.get<std::string>();
  out.end = valueEnd;
  return out;
}

// True when members read from `pos` all the way to the object's closing brace and
// nothing but space follows it.
bool MembersReadToTheEnd(std::string_view text, std::size_t pos) {
  std::string why;
  while (true) {
    pos = SkipSpace(text, pos);
    auto m = ReadMember(text, pos, why);
    if (!m) return false;
    pos = SkipSpace(text, m->end);
    if (pos >= text.size()) return false;
    if (text[pos] == '}') return SkipSpace(text, pos + 1) == text.size();
    if (text[pos] != ',') return false;
    ++pos;
  }
}

// After a member that reads: the next one reads too, or the object ends.
bool FollowedWell(std::string_view text, std::size_t end) {
  std::size_t pos = SkipSpace(text, end);
  if (pos >= text.size()) return false;
  if (text[pos] == '}') return SkipSpace(text, pos + 1) == text.size();
  if (text[pos] != ',') return false;
  std::string why;
  return ReadMember(text, SkipSpace(text, pos + 1), why).has_value();
}

// Where reading goes on after damage found at `from`: just past a comma that is
// followed by a key. A candidate whose members read to the end of the object is
// surely a member of the object itself, not of a value inside it; past a bounded
// amount of such checking (a large text with more than one damage) a candidate is
// taken when it and the member after it read.
std::size_t Resynchronise(std::string_view text, std::size_t from) {
  constexpr std::size_t kStrictBudget = std::size_t{64} << 20;  // bytes re-read in checks
  std::size_t spent = 0;
  for (std::size_t c = text.find(',', from); c != std::string_view::npos; c = text.find(',', c + 1)) {
    const std::size_t key = SkipSpace(text, c + 1);
    if (key >= text.size() || text[key] != '"') continue;
    if (spent < kStrictBudget) {
      spent += text.size() - key;
      if (MembersReadToTheEnd(text, key)) return key;
      continue;
    }
    std::string why;
    if (auto m = ReadMember(text, key, why); m && FollowedWell(text, m->end)) return key;
  }
  return std::string_view::npos;
}

std::string FirstKeyIn(std::string_view stretch) {
  for (std::size_t q = stretch.find('"'); q != std::string_view::npos; q = stretch.find('"', q + 1)) {
    const std::size_t end = StringEnd(stretch, q);
    if (end == std::string_view::npos) return {};
    nlohmann::json key;
    std::string why;
    if (SkipSpace(stretch, end) < stretch.size() && ParseJsonText(stretch.substr(q, end - q), key, why) &&
        key.is_string())
      return key.get<std::string>();
    q = end - 1;
  }
  return {};
}

}  // namespace

SalvagedObject SalvageJsonObject(std::string_view text) {
  SalvagedObject out;
  std::size_t pos = SkipSpace(text, 0);
  if (pos >= text.size()) return out;
  auto damage = [&](std::size_t begin, std::string why) {
    const std::size_t next = Resynchronise(text, begin);
    DamagedStretch stretch;
    stretch.begin = begin;
    stretch.end = next == std::string_view::npos ? text.size() : next;
    stretch.firstKey = FirstKeyIn(text.substr(begin, stretch.end - begin));
    stretch.why = std::move(why);
    out.damaged.push_back(std::move(stretch));
    return next;
  };
  if (text[pos] == '{') {
    out.isObject = true;
    ++pos;
  } else {
    // A damaged opening brace need not cost the members after it.
    pos = damage(pos, "expected '{'");
    if (pos == std::string_view::npos) {
      out.damaged.clear();
      return out;
    }
    out.isObject = true;
  }
  pos = SkipSpace(text, pos);
  if (pos < text.size() && text[pos] == '}') {
    const std::size_t rest = SkipSpace(text, pos + 1);
    if (rest == text.size()) return out;
    pos = damage(rest, "text after the end of the object");
  }
  while (pos != std::string_view::npos) {
    pos = SkipSpace(text, pos);
    if (pos >= text.size()) {
      out.damaged.push_back({pos, pos, {}, "the text ends inside the object"});
      break;
    }
    std::string why;
    auto m = ReadMember(text, pos, why);
    if (!m) {
      pos = damage(pos, why);
      continue;
    }
    out.members.push_back(std::move(m->member));
    std::size_t after = SkipSpace(text, m->end);
    if (after < text.size() && text[after] == ',') {
      pos = after + 1;
    } else if (after < text.size() && text[after] == '}') {
      const std::size_t rest = SkipSpace(text, after + 1);
      if (rest == text.size()) break;
      pos = damage(rest, "text after the end of the object");
    } else if (after >= text.size()) {
      out.damaged.push_back({after, after, {}, "the text ends inside the object"});
      break;
    } else {
      pos = damage(after, "expected ',' or '}' after a value");
    }
  }
  return out;
}

std::string DescribeStretch(const DamagedStretch& stretch, std::string_view noun) {
  std::string place = stretch.begin == stretch.end
                          ? "at byte " + std::to_string(stretch.begin)
                          : "bytes " + std::to_string(stretch.begin) + " to " + std::to_string(stretch.end - 1);
  if (stretch.firstKey.empty()) return place + " (" + stretch.why + ")";
  return std::string(noun) + " \"" + stretch.firstKey + "\" (" + place + ": " + stretch.why + ")";
}

}  // namespace vk::engine
