/*
 * Packs a named analytics event into a JSON envelope and passes its text to the platform's custom
 * operation. The overload taking an id goes through BuildEvent to the JSON overload, which sends
 * nothing while there is no platform component.
 */
#include "platform/talking_data_manager.h"

#include <cstdint>

#include "platform/platform_component.h"
#include "startup/game_entry.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {

// 100-nanosecond ticks since 0001-01-01 in Beijing civil time, the local time the game
// keeps everywhere else.
int64_t LocalTicks() {
  // A millisecond is 10000 ticks, so Unix time 0 gives 621355968000000000 plus eight hours,
  // 621356256000000000.
  constexpr int64_t kEpochTicks = 621355968000000000LL;
  constexpr int64_t kBeijingOffsetTicks = 8LL * 3600 * 10000000;
  return GMTimeUtils::CurrentTimeMillis() * 10000 + kEpochTicks + kBeijingOffsetTicks;
}

}  // namespace

nlohmann::ordered_json TalkingDataManager::BuildEvent(const std::string& eventId, const EventData* data) {
  nlohmann::ordered_json eventData = nlohmann::ordered_json::object();
  if (data) {
    for (const auto& [key, value] : *data) {
      // any_cast matches the stored type exactly, so a long or a const char* is skipped, not
      // converted.
      if (auto* i = std::any_cast<int>(&value)) eventData[key] = *i;
      else if (auto* s = std::any_cast<std::string>(&value)) eventData[key] = *s;
      else if (auto* d = std::any_cast<double>(&value)) eventData[key] = *d;
      else if (auto* f = std::any_cast<float>(&value)) eventData[key] = *f;
    }
  }
  // Set after the caller's values, so a "Count" among them is overwritten with 1.
  eventData["Count"] = 1;
  nlohmann::ordered_json json;
  json["callBackName"] = "onEvent_" + std::to_string(LocalTicks());
  json["executeName"] = "onEvent";
  json["eventId"] = eventId;
  json["eventData"] = std::move(eventData);
  return json;
}

void TalkingDataManager::OnEvent(const std::string& eventId, const EventData* data) {
  OnEvent(BuildEvent(eventId, data));
}

void TalkingDataManager::OnEvent(const nlohmann::ordered_json& json) {
  // The replace handler keeps dump from throwing on invalid UTF-8.
  if (auto* platform = GameEntry::Platform())
    platform->CustomMethodByTransit(json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                                    TalkingData_customMethod);
}

}  // namespace Vaskel
