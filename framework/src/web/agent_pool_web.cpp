#include <algorithm>

#include "agent_pool.h"
#include "web/live_pools.h"

// The browser gives a page no threads to block in: transfers run in the browser's own
// fetch, whose callbacks come on the main thread between frames and hand their results
// to the pool as posts. The pool keeps the posts and the count of transfers under way,
// so the components take their results in their Update as on the desktop.
namespace vk::fw::detail {

// The pool's slots are never filled here; the browser's agent is fetch.
class CurlAgent {};

namespace {
std::vector<const AgentPool*>& Live() {
  static std::vector<const AgentPool*> live;
  return live;
}
}  // namespace

bool IsLivePool(const AgentPool* pool) { return std::find(Live().begin(), Live().end(), pool) != Live().end(); }

AgentPool::AgentPool(int agentCount) : agentCount_(std::max(1, agentCount)) { Live().push_back(this); }

AgentPool::~AgentPool() {
  Stop();
  std::erase(Live(), this);
}

// Nothing runs a submitted task: the browser's transfers are started by their callers
// through fetch, and a task handed here would wait for an agent that never comes.
void AgentPool::Submit(int, int, Work) {}

void AgentPool::Cancel(int serialId) {
  std::erase_if(posts_, [serialId](const Post& p) { return p.serialId == serialId; });
}

void AgentPool::CancelAll() { posts_.clear(); }

void AgentPool::Stop() {
  stopping_ = true;
  posts_.clear();
}

void AgentPool::PostFromWorker(Post post) {
  if (!stopping_) posts_.push_back(std::move(post));
}

std::vector<AgentPool::Post> AgentPool::TakePosts() { return std::exchange(posts_, {}); }

int AgentPool::FreeAgentCount() const { return agentCount_; }

int AgentPool::WaitingTaskCount() const { return 0; }

}  // namespace vk::fw::detail
