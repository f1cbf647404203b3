/*
 * Finds, hides and attaches game entities through the entity component. HideEntity reads the
 * parent kept in the entity's data and picks one of three routes from it. That data must therefore
 * match how the entity was really placed.
 */
#include "entity/entity_extension_base.h"

#include "engine/scene_object.h"
#include "entity/entity.h"
#include "framework/entity.h"

namespace Vaskel {

Entity* EntityExtensionBase::GetGameEntity(vk::fw::EntityComponent& entityComponent, int entityId) {
  vk::fw::Entity* entity = entityComponent.GetEntity(entityId);
  // A dynamic_cast of a null pointer gives null, so an entity without logic is covered too.
  return entity ? dynamic_cast<Entity*>(entity->Logic()) : nullptr;
}

void EntityExtensionBase::HideEntity(vk::fw::EntityComponent& entityComponent, Entity& entity) {
  const int id = entity.Id();
  const auto& data = entity.GetEntityData();
  // A parent entity wins over a parent object when both are set. Serial ids start at -2, so the
  // test is for non-zero, not for positive.
  if (data && data->ParentEntityId() != 0) {
    DetachAndHideEntity(entityComponent, id);
  } else if (data && data->HasParentTransform()) {
    HideChangeParentEntity(entityComponent, id);
  } else {
    entityComponent.HideEntity(id);
  }
}

void EntityExtensionBase::DetachAndHideEntity(vk::fw::EntityComponent& entityComponent, int entityId) {
  entityComponent.DetachEntity(entityId);
  entityComponent.HideEntity(entityId);
}

void EntityExtensionBase::HideChangeParentEntity(vk::fw::EntityComponent& entityComponent, int entityId) {
  // Tested before the lookup, so that a load is cancelled even if there is no entity to find yet.
  if (entityComponent.IsLoadingEntity(entityId)) {
    entityComponent.HideEntity(entityId);
    return;
  }
  vk::fw::Entity* entity = entityComponent.GetEntity(entityId);
  if (!entity) return;
  // Pooled instances must come back under their group, not stay inside the object
  // they were placed under, which may be destroyed with them still in it.
  if (auto* object = entity->Object(); object && entity->Group() && entity->Group()->Root())
    object->SetParent(entity->Group()->Root(), false);
  entityComponent.HideEntity(entityId);
}

void EntityExtensionBase::ForceHideEntity(vk::fw::EntityComponent& entityComponent, int entityId) {
  if (entityComponent.HasEntity(entityId) || entityComponent.IsLoadingEntity(entityId))
    entityComponent.HideEntity(entityId);
}

// Nothing here sets ParentEntityId, the value HideEntity checks to decide on detaching.
bool EntityExtensionBase::AttachEntity(vk::fw::EntityComponent& entityComponent, Entity& entity, int ownerId,
                                       std::string_view parentTransformPath, vk::engine::UserData userData) {
  return entityComponent.AttachEntity(entity.Id(), ownerId, parentTransformPath, std::move(userData));
}

}  // namespace Vaskel
