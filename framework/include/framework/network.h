#pragma once
// The socket network manager. The game's registry names it but the game opens no
// socket channel (its server speaks HTTP through the web-request manager), so it keeps
// a list of channel names and nothing more.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/framework_component.h"

namespace vk::fw {

class NetworkComponent : public FrameworkComponent {
 public:
  size_t NetworkChannelCount() const { return channels_.size(); }
  bool HasNetworkChannel(const std::string& name) const {
    return std::find(channels_.begin(), channels_.end(), name) != channels_.end();
  }
  const std::vector<std::string>& NetworkChannelNames() const { return channels_; }

 private:
  std::vector<std::string> channels_;
};

}  // namespace vk::fw
