#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace Vaskel::test {

// Every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    id_ = vk::engine::Log::AddSink([this](vk::engine::LogLevel l, std::string_view m) { lines.emplace_back(l, m); });
  }
  ~LogCapture() { vk::engine::Log::RemoveSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines of that level that start with `prefix`.
  int Count(vk::engine::LogLevel level, std::string_view prefix) const {
    int n = 0;
    for (const auto& [l, m] : lines)
      if (l == level && std::string_view(m).substr(0, prefix.size()) == prefix) ++n;
    return n;
  }
  std::vector<std::pair<vk::engine::LogLevel, std::string>> lines;

 private:
  int id_ = 0;
};

}  // namespace Vaskel::test
