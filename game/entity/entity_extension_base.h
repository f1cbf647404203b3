#pragma once

#include <string_view>

#include "engine/user_data.h"

namespace vk::fw {
class EntityComponent;
}

namespace Vaskel {

class Entity;

// The hide and attach operations of the game's entities, and its serial ids.
class EntityExtensionBase {
 public:
  // -2, -3, -4, … for the whole run. They are negative so they can never meet ids the
  // framework hands out itself.
  static int GenerateSerialId() { return --s_SerialId; }
  static int GenerateSerialId(vk::fw::EntityComponent& /*entityComponent*/) { return GenerateSerialId(); }

  // The shown entity's logic when it is one of the game's entities; nullptr otherwise.
  static Entity* GetGameEntity(vk::fw::EntityComponent& entityComponent, int entityId);

  // Attached to a parent entity: detached first. Placed under an object: put back
  // under its group's root. Shown without data: hidden as it stands, since there is
  // no parent to read.
  static void HideEntity(vk::fw::EntityComponent& entityComponent, Entity& entity);
  static void DetachAndHideEntity(vk::fw::EntityComponent& entityComponent, int entityId);
  // Still loading: cancelled. Shown: back under its group's root, then hidden. Else nothing.
  static void HideChangeParentEntity(vk::fw::EntityComponent& entityComponent, int entityId);
  // Hidden when shown or loading; nothing otherwise (and nothing logged).
  static void ForceHideEntity(vk::fw::EntityComponent& entityComponent, int entityId);
  static bool AttachEntity(vk::fw::EntityComponent& entityComponent, Entity& entity, int ownerId,
                           std::string_view parentTransformPath = {}, vk::engine::UserData userData = {});

 private:
  static inline int s_SerialId = -1;
};

}  // namespace Vaskel
