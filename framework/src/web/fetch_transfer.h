#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <cstdint>
#include <vector>

namespace vk::fw::detail {

class AgentPool;

// What a finished fetch hands to the main thread: its HTTP status (0 when none came),
// the reason it failed (empty on success) and the answer.
using FetchDone = std::function<void(long status, const std::string& error, std::vector<uint8_t> bytes)>;

// Starts the browser's fetch of `uri` (POST with `body`, else GET). Its outcome is
// posted to `pool` as the final post of `serialId`, so the owner delivers it from its
// Update as it does a worker's; nothing is posted once the pool is gone.
void StartFetch(AgentPool& pool, int serialId, const std::string& uri, const std::optional<std::vector<uint8_t>>& body,
                const std::map<std::string, std::string>& headers, double timeoutSeconds, size_t maxBytes,
                FetchDone done);

}  // namespace vk::fw::detail
