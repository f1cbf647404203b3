/*
 * Delivers an event at once through the event component, or drops it and warns once per flag.
 */
#include "framework_events.h"

#include <string>

#include "engine/log.h"

namespace vk::fw::detail {

void DispatchFrameworkEvent(const void* sender, const GameEventArgs& e, bool& warned, const char* who) {
  if (auto* events = FrameworkRegistry::Get<EventComponent>()) {
    events->FireNow(sender, e);
    return;
  }
  if (!warned) {
    // The flag belongs to the caller, so it outlasts this call.
    warned = true;
    engine::Log::Warning(std::string(who) + ": no event component is present; its events are not delivered");
  }
}

}  // namespace vk::fw::detail
