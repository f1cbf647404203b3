#pragma once
#include "framework/event_pool.h"

namespace Vaskel {

// Fired by the growth screen when the child moves up a stage (or, at the last stage,
// fills its bar once more); the scene behind the screen moves to that stage's setting.
class GrowStageChangeEventArgs : public vk::fw::GameEventArgs {
 public:
  VK_EVENT_ID()
  explicit GrowStageChangeEventArgs(int newStage) : stage(newStage) {}
  int stage = 1;
};

}  // namespace Vaskel
