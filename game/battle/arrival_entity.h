#pragma once
#include "battle/game_base.h"
#include "entity/entity.h"
#include "entity/entity_data.h"

namespace Vaskel {

// The finish line of a road.
class ArrivalEntityData : public EntityData {
 public:
  explicit ArrivalEntityData(int typeId = 1004) : EntityData(typeId) {}
  vk::engine::Vec3 mPos{};
};

// Stands where its data says; the mode object that registered it hides it.
class ArrivalEntity : public Entity, public ModeEntity {
 public:
  ModeEntityKind GetModeEntityKind() const override { return ModeEntityKind::Arrival; }
  std::shared_ptr<ArrivalEntityData> entityData;

 protected:
  void OnShow(const vk::engine::UserData& userData) override;
};

}  // namespace Vaskel
