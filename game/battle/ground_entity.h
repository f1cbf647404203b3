#pragma once
#include <memory>

#include "battle/base_entity.h"
#include "battle/game_base.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace Vaskel {

class LevelRoadData;

class GroundEntityData : public BaseEntityData {
 public:
  explicit GroundEntityData(int typeId) : BaseEntityData(EntityExtensionBase::GenerateSerialId(), typeId, false) {}
};

// The ground of a block battle: its roads (child "Roads"), the stack mode's water
// (child "Water") and the hit-brick mode's start floors (each road's "StartCube").
// When shown it asks the mode for a runner and its cubes on every road.
class GroundEntity : public BaseEntity, public ModeEntity {
 public:
  // Where the floor starts, left of the runners.
  static constexpr float FloorStartX = -10.5f;

  ModeEntityKind GetModeEntityKind() const override { return ModeEntityKind::Ground; }
  void ResetGround(int cubeNum) override;

  vk::engine::SceneObject* Water() const { return mWater.Get(); }
  vk::engine::Vec3 WaterStart() const { return mWaterPos; }
  LevelRoadData* Roads() const;

  std::shared_ptr<GroundEntityData> entityData;
  vk::engine::ObjectRef mWater;
  vk::engine::Vec3 mWaterPos{};

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnShow(const vk::engine::UserData& userData) override;
};

}  // namespace Vaskel
