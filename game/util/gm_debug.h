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

  // On when no configuration is followed or its ShowAllLog is on.
  static bool ShowAll();
  // The configuration hands over its switch while it lives, so the log front needs to
  // know nothing of it; a switch stops being followed only by its own owner.
  static void FollowShowAllLog(const bool* showAllLog);
  static void StopFollowing(const bool* showAllLog);
};

}  // namespace Vaskel
