#pragma once
#include <concepts>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "framework/framework_component.h"

namespace vk::fw {

// Arguments of an event. Every event type has one id, shared by all its instances.
class GameEventArgs {
 public:
  virtual ~GameEventArgs() = default;
  virtual int Id() const = 0;
  virtual void Clear() {}
};

// A fresh id for an event type; call once per type, from a static initialiser.
int NewEventId();

// Declares `EventId` and `Id()` for an event type.
#define VK_EVENT_ID()                                              \
  static int EventIdValue() {                                      \
    static const int id = ::vk::fw::NewEventId();                  \
    return id;                                                     \
  }                                                                \
  inline static const int EventId = EventIdValue();                \
  int Id() const override { return EventIdValue(); }

using EventHandler = std::function<void(const void* sender, const GameEventArgs& e)>;
using SubscriptionId = int;

// Queues fired events and hands them out on its next update, in firing order, to the
// subscribers of the event's id in subscription order.
class EventPool {
 public:
  SubscriptionId Subscribe(int eventId, EventHandler handler);
  template <class T>
  SubscriptionId Subscribe(std::function<void(const void* sender, const T& e)> handler) {
    return Subscribe(T::EventIdValue(), [h = std::move(handler)](const void* s, const GameEventArgs& e) {
      if (auto* t = dynamic_cast<const T*>(&e)) h(s, *t);
    });
  }
  void Unsubscribe(SubscriptionId id);
  bool Check(SubscriptionId id) const;
  int Count(int eventId) const;

  void Fire(const void* sender, std::shared_ptr<GameEventArgs> e);
  // Only event types themselves: a shared_ptr to a derived event must pick the
  // overload above, not be wrapped again.
  template <class T>
    requires std::derived_from<T, GameEventArgs>
  void Fire(const void* sender, T e) {
    Fire(sender, std::make_shared<T>(std::move(e)));
  }
  // Dispatches at once, outside the queue; for the framework's own use.
  void FireNow(const void* sender, const GameEventArgs& e);
  // Dispatches what was queued before this call; events fired by handlers wait a turn.
  void Dispatch();
  void Clear();
  size_t QueuedCount() const { return queue_.size(); }

 private:
  struct Sub {
    SubscriptionId id;
    std::shared_ptr<const EventHandler> fn;
  };
  struct Queued {
    const void* sender;
    std::shared_ptr<GameEventArgs> args;
  };
  // Subscribers by event id, each list in subscription order.
  std::unordered_map<int, std::vector<Sub>> subs_;
  std::unordered_map<SubscriptionId, int> eventOf_;
  std::deque<Queued> queue_;
  SubscriptionId nextId_ = 1;
};

// The framework component that owns the pool and dispatches it every frame.
class EventComponent : public FrameworkComponent {
 public:
  EventPool& Pool() { return pool_; }
  SubscriptionId Subscribe(int eventId, EventHandler handler) { return pool_.Subscribe(eventId, std::move(handler)); }
  template <class T>
  SubscriptionId Subscribe(std::function<void(const void*, const T&)> handler) {
    return pool_.Subscribe<T>(std::move(handler));
  }
  void Unsubscribe(SubscriptionId id) { pool_.Unsubscribe(id); }
  bool Check(SubscriptionId id) const { return pool_.Check(id); }
  void Fire(const void* sender, std::shared_ptr<GameEventArgs> e) { pool_.Fire(sender, std::move(e)); }
  template <class T>
    requires std::derived_from<T, GameEventArgs>
  void Fire(const void* sender, T e) {
    pool_.Fire(sender, std::move(e));
  }
  void FireNow(const void* sender, const GameEventArgs& e) { pool_.FireNow(sender, e); }

 protected:
  void Update() override {
    // Handlers change what others look at in the next frame.
    if (pool_.QueuedCount() > 0) GetEngine().RequestFrame();
    pool_.Dispatch();
  }
  bool HasPendingWork() const override { return pool_.QueuedCount() > 0; }

 private:
  EventPool pool_;
};

}  // namespace vk::fw
