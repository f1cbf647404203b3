#pragma once
#include <memory>

#include "engine/scene.h"
#include "engine/tween.h"
#include "entity/entity.h"
#include "entity/entity_data.h"

namespace Vaskel {

class RoadCubeEntityData : public EntityData {
 public:
  explicit RoadCubeEntityData(int typeId = 2001) : EntityData(typeId) {}
  int RoadType = 1;
  int Index = 1;
  bool IsAIRoad = false;     // raised for a robot
  bool IsTrggerByAi = false;  // pursuit: raised for the robot's road number 2
};

// One cube of a race road. It rises out of the road when shown and calls its road's
// runner onto it.
class RoadCubeEntity : public Entity {
 public:
  static constexpr float RoadSpacing = 1.5f;

  std::shared_ptr<RoadCubeEntityData> roadCubeEntityData;
  vk::engine::Vec3 target{};  // the model's resting local position
  bool isMove = false;
  float upSpeed = 5;
  vk::engine::ObjectRef cubeTra;

  // Where the cube of `index` on `roadType` stands.
  static vk::engine::Vec3 PositionFor(int index, int roadType) {
    return {static_cast<float>(index - 1), 0, (roadType - 1) * RoadSpacing};
  }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnShow(const vk::engine::UserData& userData) override;
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  vk::engine::Vec3 restPosition_{};
  vk::engine::TweenHandle tween_;
};

}  // namespace Vaskel
