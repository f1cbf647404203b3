#pragma once
#include <string>
#include <tuple>

#include "engine/json_fields.h"

namespace Vaskel {

// The player's profile as start-up and shut-down touch it: the time of the last quit.
struct GMUserData {
  std::string mLastOfflineTime;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mLastOfflineTime", &GMUserData::mLastOfflineTime)};
};

}  // namespace Vaskel
