#pragma once

namespace vk::engine {

// Registers the template component types of the time mechanisms ("Animator",
// "TriggerCollider") with ComponentFactory. Call once at start-up, before templates load.
void RegisterTimeComponents();

}  // namespace vk::engine
