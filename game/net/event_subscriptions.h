#pragma once
#include <functional>
#include <vector>

#include "framework/event_pool.h"
#include "startup/game_entry_base.h"

namespace Vaskel {

// A service's subscriptions to the framework's event pool, dropped together. The pool
// may go with the entry object before a single instance is torn down; then there is
// nothing left to unsubscribe from.
class EventSubscriptions {
 public:
  EventSubscriptions() = default;
  EventSubscriptions(const EventSubscriptions&) = delete;
  EventSubscriptions& operator=(const EventSubscriptions&) = delete;
  ~EventSubscriptions() { Clear(); }

  // False when the game has no event pool.
  template <class T>
  bool Add(std::function<void(const T&)> handler) {
    if (!events_) events_ = GameEntryBase::Event();
    if (!events_) return false;
    ids_.push_back(events_->Subscribe<T>([h = std::move(handler)](const void*, const T& e) { h(e); }));
    return true;
  }
  void Clear() {
    if (events_ && GameEntryBase::Event() == events_)
      for (auto id : ids_) events_->Unsubscribe(id);
    ids_.clear();
    events_ = nullptr;
  }
  bool Empty() const { return ids_.empty(); }

 private:
  vk::fw::EventComponent* events_ = nullptr;
  std::vector<vk::fw::SubscriptionId> ids_;
};

}  // namespace Vaskel
