#include "framework/event_pool.h"

#include <algorithm>
#include <atomic>

namespace vk::fw {

// Ids start at 1, and the atomic counter keeps them distinct across threads.
int NewEventId() {
  static std::atomic<int> next{1};
  return next++;
}

SubscriptionId EventPool::Subscribe(int eventId, EventHandler handler) {
  SubscriptionId id = nextId_++;
  subs_[eventId].push_back({id, std::make_shared<const EventHandler>(std::move(handler))});
  eventOf_[id] = eventId;
  return id;
}

void EventPool::Unsubscribe(SubscriptionId id) {
  auto at = eventOf_.find(id);
  if (at == eventOf_.end()) return;
  auto list = subs_.find(at->second);
  eventOf_.erase(at);
  if (list == subs_.end()) return;
  auto& v = list->second;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Sub& s) { return s.id == id; }), v.end());
  if (v.empty()) subs_.erase(list);
}

bool EventPool::Check(SubscriptionId id) const { return eventOf_.count(id) > 0; }

int EventPool::Count(int eventId) const {
  auto list = subs_.find(eventId);
  return list == subs_.end() ? 0 : static_cast<int>(list->second.size());
}

void EventPool::Fire(const void* sender, std::shared_ptr<GameEventArgs> e) {
  // A null event is dropped here, so Dispatch can dereference its entries.
  if (e) queue_.push_back({sender, std::move(e)});
}

void EventPool::FireNow(const void* sender, const GameEventArgs& e) {
  // Subscribers added or removed by a handler take effect for the next event, so the
  // handlers of this event are copied before any runs.
  // The handlers are shared, so the copy costs no allocation per handler: a battle
  // shows hundreds of entities in a frame, each announced to its subscribers.
  auto list = subs_.find(e.Id());
  if (list == subs_.end()) return;
  std::vector<std::shared_ptr<const EventHandler>> handlers;
  handlers.reserve(list->second.size());
  for (const auto& s : list->second) handlers.push_back(s.fn);
  for (auto& h : handlers) (*h)(sender, e);
}

void EventPool::Dispatch() {
  // Only events queued before this call are delivered: with 3 waiting, one fired by a handler
  // stays for the next Dispatch. The empty test covers a handler that calls Clear.
  size_t n = queue_.size();
  for (size_t i = 0; i < n && !queue_.empty(); ++i) {
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    FireNow(q.sender, *q.args);
    // Runs after the last handler, so handlers must copy what they want to keep.
    q.args->Clear();
  }
}

void EventPool::Clear() {
  queue_.clear();
  subs_.clear();
  eventOf_.clear();
}

}  // namespace vk::fw
