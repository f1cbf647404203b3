#include "agent_pool.h"

#include <algorithm>

#include "curl_agent.h"

namespace vk::fw::detail {

AgentPool::AgentPool(int agentCount) : agentCount_(std::max(1, agentCount)) {}

AgentPool::~AgentPool() { Stop(); }

// Needs mutex_ held by the caller: the new threads block on it until the slots are set up and the
// first task is queued.
void AgentPool::StartWorkersLocked() {
  // Threads start with the first task, so a component that never transfers
  // anything costs no threads.
  if (!threads_.empty() || stopping_) return;
  slots_.resize(static_cast<size_t>(agentCount_));
  for (auto& slot : slots_) slot.agent = std::make_unique<CurlAgent>();
  for (size_t i = 0; i < slots_.size(); ++i) threads_.emplace_back([this, i] { WorkerLoop(i); });
}

void AgentPool::Submit(int serialId, int priority, Work work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    StartWorkersLocked();
    waiting_.push_back(Task{serialId, priority, nextOrder_++, std::move(work)});
  }
  wake_.notify_one();
}

void AgentPool::Cancel(int serialId) {
  std::lock_guard lock(mutex_);
  std::erase_if(waiting_, [&](const Task& t) { return t.serialId == serialId; });
  for (auto& slot : slots_) {
    if (slot.runningSerial == serialId && slot.cancelled) {
      // The flag goes up before the wake, so the woken transfer finds it set.
      slot.cancelled->store(true);
      slot.agent->Wake();
    }
  }
}

void AgentPool::CancelAll() {
  std::lock_guard lock(mutex_);
  waiting_.clear();
  for (auto& slot : slots_) {
    if (slot.runningSerial != 0 && slot.cancelled) {
      slot.cancelled->store(true);
      slot.agent->Wake();
    }
  }
}

void AgentPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  // CancelAll takes mutex_ itself, so the lock above must be released first; with stopping_
  // already set, no task can slip in behind it.
  CancelAll();
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  threads_.clear();
  std::lock_guard lock(postMutex_);
  posts_.clear();
}

void AgentPool::WorkerLoop(size_t slotIndex) {
  for (;;) {
    Task task;
    std::shared_ptr<std::atomic<bool>> cancelled;
    CurlAgent* agent = nullptr;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      // Higher priority goes first, then lower order: priorities 1, 5, 5 with orders 0, 1, 2 pick
      // order 1.
      auto best = std::min_element(waiting_.begin(), waiting_.end(), [](const Task& a, const Task& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
      });
      task = std::move(*best);
      waiting_.erase(best);
      auto& slot = slots_[slotIndex];
      // A new flag for each task keeps a cancel of the previous one from stopping this one.
      cancelled = std::make_shared<std::atomic<bool>>(false);
      slot.runningSerial = task.serialId;
      slot.cancelled = cancelled;
      agent = slot.agent.get();
    }
    task.work(*agent, *cancelled);
    std::lock_guard lock(mutex_);
    slots_[slotIndex].runningSerial = 0;
    slots_[slotIndex].cancelled.reset();
  }
}

void AgentPool::PostFromWorker(Post post) {
  std::lock_guard lock(postMutex_);
  posts_.push_back(std::move(post));
}

std::vector<AgentPool::Post> AgentPool::TakePosts() {
  std::lock_guard lock(postMutex_);
  std::vector<Post> out;
  out.swap(posts_);
  return out;
}

int AgentPool::FreeAgentCount() const {
  std::lock_guard lock(mutex_);
  // No slots exist until the first Submit, so the full agent count is free.
  if (slots_.empty()) return agentCount_;
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.runningSerial == 0; }));
}

int AgentPool::WaitingTaskCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(waiting_.size());
}

}  // namespace vk::fw::detail
