#pragma once
// One file transfer into "<path>.download", renamed to the path when complete; shared
// by the download manager and the resource updater.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace vk::fw::detail {

class CurlAgent;

struct TransferJob {
  std::string path;
  std::string uri;
  double timeout = 30;
  int64_t flushSize = 1;
  std::atomic<int64_t>* counter = nullptr;  // bytes received, for speed; may be null
  std::function<void(int64_t current, int64_t total)> onFlush;
};

struct TransferOutcome {
  bool ok = false;
  int64_t length = 0;
  std::string error;
};

// Runs on a worker. What arrived stays in the temporary file on failure, so the same
// job resumes it.
TransferOutcome RunTransfer(CurlAgent& agent, const std::atomic<bool>& cancelled, const TransferJob& job);

inline constexpr const char* kTransferTempSuffix = ".download";

}  // namespace vk::fw::detail
