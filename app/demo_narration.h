#pragma once
#include <cstdint>
#include <ostream>
#include <string>

// What a headless run without a trace tells the person who started it: a few lines on
// what the game did, in the game's own time, instead of the log's debugging lines (those
// stay in the log file, and --verbose shows them).
class DemoNarration {
 public:
  explicit DemoNarration(std::ostream& out) : out_(out) {}

  void Begin(std::int64_t frames);
  // Called with the procedure that became current and the frame it did so on.
  void Procedure(const std::string& name, std::int64_t frame);
  // The preload's count of what it loaded, said as it hands over.
  void Loaded(const std::string& summary, std::int64_t frame);
  void End(std::int64_t frames, const std::string& dataDir);

 private:
  void Say(std::int64_t frame, const std::string& what);
  std::ostream& out_;
};
