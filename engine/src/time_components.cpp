/*
 * Registers the animator and trigger collider component types in one call.
 */
#include "engine/time_components.h"

#include "engine/animation.h"
#include "engine/trigger.h"

namespace vk::engine {

void RegisterTimeComponents() {
  RegisterAnimatorComponent();
  RegisterTriggerColliderComponent();
}

}  // namespace vk::engine
