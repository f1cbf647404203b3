#pragma once
#include <memory>

#include "engine/scene.h"
#include "engine/world_shapes.h"
#include "entity/entity.h"
#include "entity/entity_data.h"

namespace Vaskel {

class PropEntityData : public EntityData {
 public:
  explicit PropEntityData(int typeId = 4001) : EntityData(typeId) {}
  int PropType = 0;
  bool IsAiRoad = false;
  int Index = 1;
  int RoadType = 1;
  int Count = 0;  // coins
};

// A coin prop on a road, picked up by the player's runner.
class PropEntity : public Entity {
 public:
  std::shared_ptr<PropEntityData> propEntityData;

 protected:
  void OnShow(const vk::engine::UserData& userData) override;
};

}  // namespace Vaskel
