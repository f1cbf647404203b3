#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>


namespace vk::fw::detail {

class CurlAgent;

// A fixed set of worker threads, each owning one CurlAgent, fed from a queue of
// tasks ordered by priority (higher first, then submission order). Workers never
// touch main-thread state: what they want the main thread to see they Post, and the
// owning component takes the posts from its Update.
class AgentPool {
 public:
  using Work = std::function<void(CurlAgent& agent, const std::atomic<bool>& cancelled)>;

  struct Post {
    int serialId = 0;
    bool final = false;  // the task's last word: its record can be dropped after it
    std::function<void()> deliver;
  };

  explicit AgentPool(int agentCount);
  ~AgentPool();
  AgentPool(const AgentPool&) = delete;
  AgentPool& operator=(const AgentPool&) = delete;

  void Submit(int serialId, int priority, Work work);
  // Drops a waiting task or stops a running one. Its posts may still arrive and
  // must be ignored by the owner, who knows which serial ids it removed.
  void Cancel(int serialId);
  void CancelAll();
  // Cancels everything and joins the workers; nothing is posted afterwards.
  void Stop();

  void PostFromWorker(Post post);
  std::vector<Post> TakePosts();

  int TotalAgentCount() const { return agentCount_; }
  int FreeAgentCount() const;
  int WaitingTaskCount() const;

 private:
  struct Task {
    int serialId;
    int priority;
    long long order;
    Work work;
  };
  struct Slot {
    std::unique_ptr<CurlAgent> agent;
    int runningSerial = 0;  // 0 when free
    std::shared_ptr<std::atomic<bool>> cancelled;
  };
  void WorkerLoop(size_t slotIndex);
  void StartWorkersLocked();

  int agentCount_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> waiting_;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  long long nextOrder_ = 0;

  std::mutex postMutex_;
  std::vector<Post> posts_;
};

}  // namespace vk::fw::detail
