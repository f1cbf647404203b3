#include "platform/analytics_file.h"

#include <filesystem>
#include <fstream>

#include "engine/bounded_file.h"
#include "engine/log.h"

namespace Vaskel {

void AnalyticsFile::SetDirectory(const std::string& directory) {
  path_ = directory.empty() ? std::string() : (std::filesystem::path(directory) / kFileName).string();
  failureLogged_ = false;
}

bool AnalyticsFile::Append(int64_t timeMillis, const std::string& channel, const std::string& event,
                           const nlohmann::ordered_json& labels) {
  if (path_.empty()) return false;
  nlohmann::ordered_json line{{"time", timeMillis}, {"channel", channel}, {"event", event},
                              {"labels", labels.is_object() ? labels : nlohmann::ordered_json::object()}};
  // Labels come from table text and the native side; bytes that are not UTF-8 must not
  // make the whole line unwritable.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  vk::engine::RotateWhenFull(path_);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (out) out << text << '\n';
  out.flush();
  if (!out) {
    if (!failureLogged_) vk::engine::Log::Error("AnalyticsFile: can not append to '" + path_ + "'");
    failureLogged_ = true;
    return false;
  }
  return true;
}

}  // namespace Vaskel
