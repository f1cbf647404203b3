#pragma once
#include "framework/event_pool.h"

namespace vk::fw::detail {

// Hands an event to the subscribers of the framework's event component at once.
// Transfers report from their component's Update; queueing there would let a request
// removed later in the same frame still be reported, so they dispatch directly.
// With no event component the event is dropped and `warned` keeps the log to one
// line per caller.
void DispatchFrameworkEvent(const void* sender, const GameEventArgs& e, bool& warned, const char* who);

}  // namespace vk::fw::detail
