#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Vaskel {

// The player's own record of the analytics events: one JSON object a line, appended to
// "analytics.jsonl" in the data directory. Nothing is sent anywhere. At 1 MiB the file
// becomes "analytics.jsonl.1" and a new one starts.
class AnalyticsFile {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // An empty directory keeps the file closed: events are then dropped silently, as on a
  // build that has no place to keep them.
  void SetDirectory(const std::string& directory);
  const std::string& Path() const { return path_; }

  // {"time":ms,"channel":...,"event":...,"labels":{...}}; false (logged once per path)
  // when the line could not be written.
  bool Append(int64_t timeMillis, const std::string& channel, const std::string& event,
              const nlohmann::ordered_json& labels);

 private:
  std::string path_;
  bool failureLogged_ = false;
};

}  // namespace Vaskel
