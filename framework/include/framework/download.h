#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "framework/framework_component.h"

namespace vk::fw {

namespace detail {
class AgentPool;
}

// A download was taken up by an agent; currentLength is what an earlier attempt left.
struct DownloadStartEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string downloadPath;
  std::string downloadUri;
  int64_t currentLength = 0;
  engine::UserData userData;
};

// More bytes reached the temporary file. totalLength is 0 while the size is unknown.
struct DownloadUpdateEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string downloadPath;
  std::string downloadUri;
  int64_t currentLength = 0;
  int64_t totalLength = 0;
  float progress = 0;  // 0..1; 0 while totalLength is unknown
  engine::UserData userData;
};

// The file is complete under its final name.
struct DownloadSuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string downloadPath;
  std::string downloadUri;
  int64_t currentLength = 0;
  engine::UserData userData;
};

// Nothing was placed under the final name; what arrived stays in the temporary
// file, so adding the same download again resumes it.
struct DownloadFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string downloadPath;
  std::string downloadUri;
  std::string errorMessage;
  engine::UserData userData;
};

// Downloads files on a pool of worker agents into "<path>.download" and renames
// them when complete. Events come from this component's Update on the main thread.
class DownloadComponent : public FrameworkComponent {
 public:
  static constexpr const char* kTempSuffix = ".download";

  explicit DownloadComponent(int agentCount = 3);
  ~DownloadComponent() override;

  // Parent directories of downloadPath are created as needed. Answers the serial id.
  // A path that another pending download writes to fails on the next Update.
  int AddDownload(const std::string& downloadPath, const std::string& downloadUri, std::string tag = {},
                  int priority = 0, engine::UserData userData = {});
  // A removed download fires nothing more; its temporary file stays for a later resume.
  bool RemoveDownload(int serialId);
  int RemoveAllDownloads();
  bool HasDownload(int serialId) const { return records_.contains(serialId); }

  int TotalAgentCount() const;
  int FreeAgentCount() const;
  int WaitingTaskCount() const;

  // Seconds without any data (or to connect) after which a download fails.
  double Timeout() const { return timeout_; }
  void SetTimeout(double seconds) { timeout_ = seconds; }
  // Bytes gathered in memory before they are written out and progress is reported.
  int64_t FlushSize() const { return flushSize_; }
  void SetFlushSize(int64_t bytes) { flushSize_ = bytes > 0 ? bytes : 1; }
  // Bytes per second of the engine's unscaled time, over about the last second.
  double CurrentSpeed() const { return currentSpeed_; }

 protected:
  void Update() override;
  void OnDestroy() override;
  bool HasPendingWork() const override { return !records_.empty(); }

 private:
  struct Record {
    std::string path;
    std::string uri;
    std::string tag;
    engine::UserData userData;
  };
  void Fire(std::shared_ptr<GameEventArgs> e);
  void MeasureSpeed();
  void ReportStart(int serialId, int64_t length);
  void ReportUpdate(int serialId, int64_t current, int64_t total);
  void ReportSuccess(int serialId, int64_t length);
  void ReportFailure(int serialId, const std::string& cause);

  std::unique_ptr<detail::AgentPool> pool_;
  std::unordered_map<int, Record> records_;
  int nextSerialId_ = 1;
  double timeout_ = 30.0;
  int64_t flushSize_ = 1 << 20;
  bool warnedNoEvents_ = false;

  // Bytes counted by the workers as they arrive; the main thread turns them into a speed.
  std::shared_ptr<std::atomic<int64_t>> receivedBytes_;
  int64_t speedBytesMark_ = 0;
  double speedWindowSeconds_ = 0;
  double currentSpeed_ = 0;
};

}  // namespace vk::fw
