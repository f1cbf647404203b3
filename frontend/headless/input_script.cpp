#include "headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vk::frontend {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Cuts the first word off s and leaves the trimmed remainder in s: "12 tap 5" returns "12" and
// leaves "tap 5". When no word is left, both come out empty.
std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view w = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
  return w;
}

template <class T>
bool ParseNumber(std::string_view w, T& out) {
  if (w.empty()) return false;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  // The whole word has to be consumed, so "12x" is refused instead of being read as 12.
  return ec == std::errc() && p == w.data() + w.size();
}

}  // namespace

std::string QuoteScriptText(std::string_view text) {
  constexpr size_t kMaxChars = 80;
  std::string out = "\"";
  size_t chars = 0, i = 0;
  for (; i < text.size() && chars < kMaxChars; ++chars) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += c == '\t' ? std::string("\\t") : std::string("\\x") + hex[c >> 4] + hex[c & 15];
      ++i;
      continue;
    }
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    len = std::min(len, text.size() - i);
    out.append(text.substr(i, len));
    i += len;
  }
  if (i < text.size()) out += "...";
  return out + "\"";
}

std::optional<InputScript> ParseInputScript(std::string_view text, std::string fileName, std::string& error) {
  InputScript script;
  script.fileName = std::move(fileName);
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = script.fileName + ":" + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++lineNo;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;

    InputCommand cmd;
    cmd.line = lineNo;
    std::string_view frameWord = NextWord(line);
    if (!ParseNumber(frameWord, cmd.frame) || cmd.frame < 0)
      return fail(QuoteScriptText(frameWord) + " is not a frame number");
    std::string_view verb = NextWord(line);
    std::string_view rest = line;
    if (verb == "tap") {
      if (rest.empty()) return fail("tap needs an object path or x and y");
      std::string_view probe = rest;
      std::string_view a = NextWord(probe), b = NextWord(probe);
      if (probe.empty() && ParseNumber(a, cmd.x) && ParseNumber(b, cmd.y)) {
        cmd.kind = InputCommand::Kind::TapPoint;
      } else {
        cmd.kind = InputCommand::Kind::TapPath;
        cmd.text = std::string(rest);
      }
    } else if (verb == "key") {
      if (rest.empty()) return fail("key needs letters");
      for (char c : rest)
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z'))
          return fail("key takes letters a to z, not " + QuoteScriptText(std::string_view(&c, 1)));
      cmd.kind = InputCommand::Kind::Keys;
      cmd.text = std::string(rest);
    } else if (verb == "swipe") {
      std::string_view a = NextWord(rest), b = NextWord(rest), c = NextWord(rest), d = NextWord(rest);
      if (!rest.empty() || !ParseNumber(a, cmd.x) || !ParseNumber(b, cmd.y) || !ParseNumber(c, cmd.x2) ||
          !ParseNumber(d, cmd.y2))
        return fail("swipe needs x and y where it starts and where it ends");
      cmd.kind = InputCommand::Kind::Swipe;
    } else if (verb == "back") {
      if (!rest.empty()) return fail("back takes nothing after it");
      cmd.kind = InputCommand::Kind::Back;
    } else if (verb == "texts") {
      if (rest.empty()) return fail("texts needs a file name");
      cmd.kind = InputCommand::Kind::Texts;
      cmd.text = std::string(rest);
    } else if (verb == "screenshot") {
      if (rest.empty()) return fail("screenshot needs a file name");
      cmd.kind = InputCommand::Kind::Screenshot;
      cmd.text = std::string(rest);
    } else if (verb == "quit") {
      if (!rest.empty()) return fail("quit takes nothing after it");
      cmd.kind = InputCommand::Kind::Quit;
    } else {
      return fail("unknown command " + QuoteScriptText(verb) + " (tap, key, swipe, back, screenshot, texts, quit)");
    }
    script.commands.push_back(std::move(cmd));
  }
  std::stable_sort(script.commands.begin(), script.commands.end(),
                   [](const InputCommand& a, const InputCommand& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    error = path + ": is a folder, not an input script";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = path + ": is not a regular file (a device or a pipe), not an input script";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  // Read one byte past the bound rather than trusting the size asked before: the file
  // may grow between the two.
  std::string text(kMaxInputScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxInputScriptBytes) {
    error = path + ": larger than " + std::to_string(kMaxInputScriptBytes / (1024 * 1024)) +
            " MiB, too long for an input script";
    return std::nullopt;
  }
  return ParseInputScript(text, path, error);
}

bool InputScriptPlayer::RunFrame(int64_t frame, InputScriptSink& sink, std::string& error) {
  // Keys already being typed go first: they were due before this frame's commands.
  for (auto& pk : pendingKeys_) sink.KeyPress(pk.letters[pk.index++]);
  std::erase_if(pendingKeys_, [](const PendingKeys& pk) { return pk.index >= pk.letters.size(); });
  for (auto& ps : pendingSwipes_) {
    const InputCommand& c = ps.command;
    const float t = static_cast<float>(++ps.step) / SwipeFrames;
    const float x = c.x + (c.x2 - c.x) * t, y = c.y + (c.y2 - c.y) * t;
    sink.Pointer(ps.step >= SwipeFrames ? InputScriptSink::PointerPhase::Up : InputScriptSink::PointerPhase::Move, x, y);
  }
  std::erase_if(pendingSwipes_, [](const PendingSwipe& ps) { return ps.step >= SwipeFrames; });

  while (next_ < script_.commands.size() && script_.commands[next_].frame <= frame) {
    const InputCommand& c = script_.commands[next_++];
    auto where = script_.fileName + ":" + std::to_string(c.line) + ": ";
    switch (c.kind) {
      case InputCommand::Kind::TapPath: {
        std::string why;
        if (!sink.TapPath(c.text, why)) {
          error = where + why;
          return false;
        }
        break;
      }
      case InputCommand::Kind::TapPoint: sink.TapPoint(c.x, c.y); break;
      case InputCommand::Kind::Keys: {
        sink.KeyPress(c.text[0]);
        if (c.text.size() > 1) pendingKeys_.push_back({c.text, 1});
        break;
      }
      case InputCommand::Kind::Screenshot: {
        std::string why;
        if (!sink.Screenshot(c.text, why)) {
          error = where + why;
          return false;
        }
        break;
      }
      case InputCommand::Kind::Swipe:
        sink.Pointer(InputScriptSink::PointerPhase::Down, c.x, c.y);
        pendingSwipes_.push_back({c, 0});
        break;
      case InputCommand::Kind::Back: sink.Back(); break;
      case InputCommand::Kind::Texts: {
        std::string why;
        if (!sink.Texts(c.text, why)) {
          error = where + why;
          return false;
        }
        break;
      }
      case InputCommand::Kind::Quit: sink.Quit(); break;
    }
  }
  return true;
}

}  // namespace vk::frontend
