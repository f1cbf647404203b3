#pragma once
#include <string_view>

namespace Vaskel {

// The game's log front. Chatty lines follow the configuration's ShowAllLog switch so a
// release build stays quiet; errors always get through.
class GMDebug {
 public:
  static void Log(std::string_view message, std::string_view colour = "");
  static void Log2(std::string_view message, std::string_view colour = "");
  static void LogGreen(std::string_view message);
  static void LogError(std::string_view message);
  static void LogWarning(std::string_view message);
  static void Error(std::string_view message);
  // The message unchanged, whatever the switch says; the context only names the source.
  static void LogWithContext(std::string_view message, const void* context);

  // On when no configuration component exists or its ShowAllLog is on.
  static bool ShowAll();
};

}  // namespace Vaskel
