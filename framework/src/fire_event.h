#pragma once
#include <memory>

#include "framework/event_pool.h"

namespace vk::fw {

// Queues an event on the framework's event pool when there is one. The pointer is
// converted to the base type first: the pool's by-value Fire template would otherwise
// take the shared_ptr itself as the event type.
template <class T>
void FireEvent(const void* sender, T e) {
  if (auto* events = FrameworkRegistry::Get<EventComponent>())
    events->Fire(sender, std::shared_ptr<GameEventArgs>(std::make_shared<T>(std::move(e))));
}

}  // namespace vk::fw
