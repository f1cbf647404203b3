#pragma once
#include <string>
#include <vector>

#include "framework/resource.h"

namespace vk::fw {

// One group being brought up to date: the resources still to fetch, in order.
struct ResourceComponent::GroupUpdate {
  std::string group;
  UpdateResourcesCompleteCallback onComplete;
  std::vector<UpdatableResource> resources;
  size_t next = 0;
  int retryCount = 0;
  int attempt = 0;  // serial of the transfer in flight; posts of older ones are dropped
  bool ok = true;
};

}  // namespace vk::fw
