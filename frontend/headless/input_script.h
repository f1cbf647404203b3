#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::frontend {

// One line of an input script: "<frame> tap <path>", "<frame> tap <x> <y>",
// "<frame> key <letters>", "<frame> swipe <x0> <y0> <x1> <y1>", "<frame> back",
// "<frame> screenshot <file.png>", "<frame> texts <file.json>", "<frame> quit".
struct InputCommand {
  enum class Kind { TapPath, TapPoint, Keys, Swipe, Back, Screenshot, Texts, Quit };
  Kind kind = Kind::Quit;
  int64_t frame = 0;
  int line = 0;
  std::string text;  // path, letters or file name
  float x = 0, y = 0;  // reference-canvas coordinates for TapPoint and where a swipe starts
  float x2 = 0, y2 = 0;  // where a swipe ends
};

struct InputScript {
  std::string fileName;
  std::vector<InputCommand> commands;  // sorted by frame, file order within a frame
};

// Script text as an error quotes it: at most 80 characters (never cutting one in two),
// in double quotes, control bytes escaped ("\x00"), "..." when cut; a huge or binary
// line cannot flood the terminal.
std::string QuoteScriptText(std::string_view text);

// Parses a script; on a malformed line returns nothing and sets `error` to
// "<file>:<line>: <what is wrong>".
std::optional<InputScript> ParseInputScript(std::string_view text, std::string fileName, std::string& error);
// A script is typed by hand or written by a test: far below this. The bound keeps a
// wrong path (/dev/zero, a film) from filling the memory before the first frame.
inline constexpr std::uintmax_t kMaxInputScriptBytes = 1024 * 1024;
// Reads and parses a regular file of at most kMaxInputScriptBytes; a directory, a
// device, a pipe or a larger file is refused with "<file>: <why>".
std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error);

// What a front end does for the commands. Keeping it an interface lets both front
// ends, and tests, run the same player.
class InputScriptSink {
 public:
  virtual ~InputScriptSink() = default;
  // Taps the centre of the control at `path`; false with `error` when it is missing or hidden.
  virtual bool TapPath(const std::string& path, std::string& error) = 0;
  virtual void TapPoint(float referenceX, float referenceY) = 0;
  virtual void KeyPress(char letter) = 0;
  // A finger going down, moving and lifting, at reference-canvas coordinates.
  enum class PointerPhase { Down, Move, Up };
  virtual void Pointer(PointerPhase phase, float referenceX, float referenceY) = 0;
  // The phone's back key.
  virtual void Back() = 0;
  virtual bool Screenshot(const std::string& file, std::string& error) = 0;
  // Writes every text shown, with its screen rectangle and colour, as JSON.
  virtual bool Texts(const std::string& file, std::string& error) = 0;
  virtual void Quit() = 0;
};

// Feeds due commands to a sink, frame by frame. Keys of one command go one per
// frame from the command's frame on, as a child types them.
class InputScriptPlayer {
 public:
  // A swipe moves the finger over this many frames, as a child drags, then lifts it.
  static constexpr int SwipeFrames = 12;
  explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
  // Runs the commands due at `frame`; false with `error` ("<file>:<line>: ...") when one fails.
  bool RunFrame(int64_t frame, InputScriptSink& sink, std::string& error);
  bool Finished() const {
    return next_ >= script_.commands.size() && pendingKeys_.empty() && pendingSwipes_.empty();
  }

 private:
  struct PendingKeys {
    std::string letters;
    size_t index = 0;
  };
  InputScript script_;
  size_t next_ = 0;
  std::vector<PendingKeys> pendingKeys_;
  struct PendingSwipe {
    InputCommand command;
    int step = 0;
  };
  std::vector<PendingSwipe> pendingSwipes_;
};

}  // namespace vk::frontend
