/*
 * Delivers events to handlers by event id. Fire queues an event for the next Dispatch, while
 * FireNow calls the handlers directly; Dispatch uses FireNow for each queued event.
 */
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
  subs_.push_back({id, eventId, std::move(handler)});
  return id;
}

void EventPool::Unsubscribe(SubscriptionId id) {
  subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [id](const Sub& s) { return s.id == id; }),
              subs_.end());
}

bool EventPool::Check(SubscriptionId id) const {
  return std::any_of(subs_.begin(), subs_.end(), [id](const Sub& s) { return s.id == id; });
}

int EventPool::Count(int eventId) const {
  return static_cast<int>(
      std::count_if(subs_.begin(), subs_.end(), [eventId](const Sub& s) { return s.eventId == eventId; }));
}

void EventPool::Fire(const void* sender, std::shared_ptr<GameEventArgs> e) {
  // A null event is dropped here, so Dispatch can dereference its entries.
  if (e) queue_.push_back({sender, std::move(e)});
}

void EventPool::FireNow(const void* sender, const GameEventArgs& e) {
  // Subscribers added or removed by a handler take effect for the next event, so the
  // handlers of this event are copied before any runs.
  std::vector<EventHandler> handlers;
  for (const auto& s : subs_)
    if (s.eventId == e.Id()) handlers.push_back(s.fn);
  for (auto& h : handlers) h(sender, e);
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
}

}  // namespace vk::fw
