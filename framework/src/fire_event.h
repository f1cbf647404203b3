#pragma once
#include <memory>

#include "framework/event_pool.h"

namespace vk::fw {

// Queues an event on the framework's event pool when there is one; managers work (and
// are tested) without a pool too.
template <class T>
void FireEvent(const void* sender, T e) {
  if (auto* events = FrameworkRegistry::Get<EventComponent>()) events->Fire(sender, std::move(e));
}

}  // namespace vk::fw
