#pragma once
#include <any>
#include <string>

#include <nlohmann/json.hpp>

#include "util/singleton.h"

namespace Vaskel {

// The named analytics events, sent to the native SDK's analytics through the custom
// operation "TalkingData_customMethod".
class TalkingDataManager : public VKInstance<TalkingDataManager> {
 public:
  static constexpr const char* TalkingData_customMethod = "TalkingData_customMethod";
  using EventData = nlohmann::ordered_map<std::string, std::any>;

  bool IsInit = false;

  void InitData() override {}
  // Values that are int, string, double or float are sent; others are skipped.
  void OnEvent(const std::string& eventId, const EventData* data = nullptr);
  void OnEvent(const char* eventId, const EventData* data = nullptr) { OnEvent(std::string(eventId), data); }
  void OnEvent(const nlohmann::ordered_json& json);

  // The JSON OnEvent sends, without sending it.
  static nlohmann::ordered_json BuildEvent(const std::string& eventId, const EventData* data);

  void InitSDKData() {}
  void UpdateProfile(bool /*isWx*/, int /*level*/, const std::string& /*gameServer*/) {}
  void UpdateLevel(int /*level*/) {}
};

}  // namespace Vaskel
