#include "engine/log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bounded_file.h"

namespace vk::engine {

namespace {
struct LogState {
  std::mutex mutex;
  LogLevel minStderr = LogLevel::Info;
  LogLevel minFile = LogLevel::Info;
  std::FILE* file = nullptr;
  std::string path;
  std::uintmax_t fileLimit = kBoundedFileLimit;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextSink = 1;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::vector<Sink> sinks;
  {
    // Workers (web requests, file loads) may log too; lines must not interleave.
    std::lock_guard lock(s.mutex);
    if (level >= s.minStderr)
      std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    if (s.file && level >= s.minFile) {
      std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
      std::fflush(s.file);
      // A full log moves aside and a new one starts, so years of play keep two files.
      if (std::ftell(s.file) >= static_cast<long>(s.fileLimit)) {
        std::fclose(s.file);
        RotateWhenFull(s.path, s.fileLimit);
        s.file = std::fopen(s.path.c_str(), "a");
      }
    }
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(level, message);
}

void Log::SetMinimumStderrLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minStderr = level;
}

bool Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.path = path;
  RotateWhenFull(path, s.fileLimit);
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetMinimumFileLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minFile = level;
}

void Log::SetFileLimit(std::uintmax_t bytes) {
  std::lock_guard lock(State().mutex);
  State().fileLimit = bytes;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids only count up, so an old id cannot remove a newer sink.
  int id = s.nextSink++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

}  // namespace vk::engine
