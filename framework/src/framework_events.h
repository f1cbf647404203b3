#pragma once
#include <memory>

#include "framework/event_pool.h"

namespace vk::fw::detail {

// Queues an event on the framework's event component. With none present the event
// is dropped, and `warned` keeps the log to one line per caller.
void FireFrameworkEvent(const void* sender, std::shared_ptr<GameEventArgs> e, bool& warned, const char* who);

}  // namespace vk::fw::detail
