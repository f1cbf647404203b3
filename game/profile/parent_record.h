#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json_fields.h"

namespace Vaskel {

// Active play on one Beijing calendar day.
struct DayPlay {
  std::string day;        // "yyyy-MM-dd"
  double seconds = 0;     // active play counted so far
  int32_t extraMinutes = 0;  // granted by a parent on top of the daily limit

  static constexpr auto Fields = std::tuple{vk::engine::Field("day", &DayPlay::day),
                                            vk::engine::Field("seconds", &DayPlay::seconds),
                                            vk::engine::Field("extraMinutes", &DayPlay::extraMinutes)};
};

// Battles of one mode, for the parents' overview.
struct ModePlay {
  int32_t played = 0;
  int32_t won = 0;

  static constexpr auto Fields =
      std::tuple{vk::engine::Field("played", &ModePlay::played), vk::engine::Field("won", &ModePlay::won)};
};

// Everything the parents' corner keeps, in a store entry of its own so that it can
// never take the child's profile with it when it is damaged.
struct ParentRecord {
  int32_t limitMinutes = 0;   // 0: no daily limit
  bool videosAllowed = true;  // rewarded videos offered for rewards
  // The latest day the game has seen; a device clock put back never returns to an
  // earlier day, so winding the clock back does not hand out a fresh allowance.
  std::string lastDay;
  std::vector<DayPlay> days;               // oldest first, at most MaxDays
  std::map<std::string, ModePlay> modes;   // by mode number, "1" to "4"
  std::vector<float> recentAccuracy;       // percent, oldest first, at most MaxRecent

  static constexpr size_t MaxDays = 60;
  static constexpr size_t MaxRecent = 20;

  static constexpr auto Fields = std::tuple{
      vk::engine::Field("limitMinutes", &ParentRecord::limitMinutes),
      vk::engine::Field("videosAllowed", &ParentRecord::videosAllowed),
      vk::engine::Field("lastDay", &ParentRecord::lastDay),
      vk::engine::Field("days", &ParentRecord::days),
      vk::engine::Field("modes", &ParentRecord::modes),
      vk::engine::Field("recentAccuracy", &ParentRecord::recentAccuracy)};
};

}  // namespace Vaskel
