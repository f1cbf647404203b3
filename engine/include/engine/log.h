#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vk::engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The levelled log: every line goes to stderr (from the minimum level up) and, once a
// file is set, to that file (from its own minimum level, info unless set). The file is
// bounded: at its limit (1 MiB) it becomes "<file>.1" and a new one starts. Tests
// capture lines through a sink, which gets every level.
class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  static void Info(std::string_view m) { Write(LogLevel::Info, m); }
  static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
  static void Error(std::string_view m) { Write(LogLevel::Error, m); }
  static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }

  static void SetMinimumStderrLevel(LogLevel level);
  // Appends every line to `path`; false (and logging goes on to stderr) when it cannot be opened.
  static bool SetFile(const std::string& path);
  static void CloseFile();
  static void SetMinimumFileLevel(LogLevel level);
  static void SetFileLimit(std::uintmax_t bytes);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  // Extra receiver of every line; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static const char* LevelName(LogLevel level);
};

}  // namespace vk::engine
