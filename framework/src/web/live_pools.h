#pragma once

namespace vk::fw::detail {

class AgentPool;

// A fetch may answer after the component that asked for it is gone; its callback
// posts only to a pool that still exists.
bool IsLivePool(const AgentPool* pool);

}  // namespace vk::fw::detail
