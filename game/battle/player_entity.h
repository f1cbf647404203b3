#pragma once
#include "battle/ai_eneity.h"
#include "engine/trigger.h"

namespace Vaskel {

// The player's runner: a runner that drags the main camera after it and picks up props.
class PlayerEntity : public AiEneity, public vk::engine::TriggerReceiver {
 public:
  void OnTriggerEnter(vk::engine::TriggerCollider& other) override;

  vk::engine::Vec3 offect{};
  float followSpeed = 2;

 protected:
  void OnShow(const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace Vaskel
