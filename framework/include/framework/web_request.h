#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "framework/framework_component.h"

namespace vk::fw {

namespace detail {
class AgentPool;
}

using Bytes = std::vector<uint8_t>;

// A request was taken up by an agent.
struct WebRequestStartEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string uri;
  engine::UserData userData;
};

// The server answered with a 2xx status.
struct WebRequestSuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string uri;
  Bytes bytes;
  long httpStatus = 0;
  engine::UserData userData;
};

// No usable answer: time-out, no connection, a status outside 2xx, and so on.
struct WebRequestFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string uri;
  std::string errorMessage;
  long httpStatus = 0;  // 0 when no answer arrived
  engine::UserData userData;
};

// Runs HTTP requests on a pool of worker agents and reports their outcome through
// the event pool, always from this component's Update on the main thread.
class WebRequestComponent : public FrameworkComponent {
 public:
  explicit WebRequestComponent(int agentCount = 4);
  ~WebRequestComponent() override;

  // POST with `postData` as the body when given, else GET. Answers the serial id.
  int AddWebRequest(const std::string& uri, std::optional<Bytes> postData = std::nullopt,
                    std::map<std::string, std::string> headers = {}, std::string tag = {}, int priority = 0,
                    engine::UserData userData = {});
  // A removed request fires nothing more. False when the id is not pending.
  bool RemoveWebRequest(int serialId);
  int RemoveWebRequestsByTag(const std::string& tag);
  int RemoveAllWebRequests();
  bool HasWebRequest(int serialId) const { return records_.contains(serialId); }

  int TotalAgentCount() const;
  int FreeAgentCount() const;
  int WaitingTaskCount() const;

  // Seconds a request may take from start to answer; applies to requests added after.
  // Every request has one: zero or less keeps the previous value.
  double Timeout() const { return timeout_; }
  void SetTimeout(double seconds) {
    if (seconds > 0) timeout_ = seconds;
  }

 protected:
  void Update() override;
  void OnDestroy() override;
  bool HasPendingWork() const override { return !records_.empty(); }

 private:
  struct Record {
    std::string uri;
    std::string tag;
    engine::UserData userData;
  };
  void Fire(std::shared_ptr<GameEventArgs> e);
  void ReportStart(int serialId);
  void ReportSuccess(int serialId, Bytes bytes, long status);
  void ReportFailure(int serialId, const std::string& cause, long status);

  std::unique_ptr<detail::AgentPool> pool_;
  std::unordered_map<int, Record> records_;
  int nextSerialId_ = 1;
  double timeout_ = 15.0;
  bool warnedNoEvents_ = false;
};

}  // namespace vk::fw
