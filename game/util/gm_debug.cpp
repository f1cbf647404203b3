/*
 * Tags messages with the game's prefix and hands them to the engine log. Log, Log2 and LogWarning
 * ask ShowAll first, while Error and LogWithContext skip that question.
 */
#include "util/gm_debug.h"

#include <string>

#include "engine/log.h"
#include "framework/framework_component.h"
#include "startup/gm_config_component_base.h"

namespace Vaskel {

namespace {
std::string Tagged(std::string_view message) {
  std::string s = "[Vaskel] ";
  s += message;
  return s;
}
}  // namespace

bool GMDebug::ShowAll() {
  auto* config = vk::fw::FrameworkRegistry::Get<GMConfigComponentBase>();
  // The null test must come first: without a component, logging counts as on, so lines written
  // before one is registered still appear.
  return config == nullptr || config->ShowAllLog;
}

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
