/*
 * Places the finish line at its data's position on show; without data it stays put.
 */
#include "battle/arrival_entity.h"

namespace Vaskel {

void ArrivalEntity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  entityData = GetEntityData<ArrivalEntityData>();
  if (entityData) CachedTransform().SetPosition(entityData->mPos);
}

}  // namespace Vaskel
