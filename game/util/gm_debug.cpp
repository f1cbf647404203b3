#include "util/gm_debug.h"

#include <string>

#include "engine/log.h"

namespace Vaskel {

namespace {
std::string Tagged(std::string_view message) {
  std::string s = "[Vaskel] ";
  s += message;
  return s;
}
}  // namespace

namespace {
const bool* s_showAllLog = nullptr;
}  // namespace

void GMDebug::FollowShowAllLog(const bool* showAllLog) { s_showAllLog = showAllLog; }
void GMDebug::StopFollowing(const bool* showAllLog) {
  if (s_showAllLog == showAllLog) s_showAllLog = nullptr;
}

bool GMDebug::ShowAll() { return s_showAllLog == nullptr || *s_showAllLog; }

void GMDebug::Log(std::string_view message, std::string_view) {
  if (ShowAll()) vk::engine::Log::Info(Tagged(message));
}
void GMDebug::Log2(std::string_view message, std::string_view) {
  if (ShowAll()) vk::engine::Log::Info(Tagged(message));
}
void GMDebug::LogGreen(std::string_view message) { Log2(message, "228B22"); }
void GMDebug::LogError(std::string_view message) { Log(message, "FF0008"); }
void GMDebug::LogWarning(std::string_view message) {
  if (ShowAll()) vk::engine::Log::Warning(Tagged(message));
}
void GMDebug::Error(std::string_view message) { vk::engine::Log::Error(Tagged(message)); }
// Passes the message on without the prefix.
void GMDebug::LogWithContext(std::string_view message, const void*) { vk::engine::Log::Info(message); }

}  // namespace Vaskel
