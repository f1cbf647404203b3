#pragma once
#include "battle/base_entity.h"

namespace Vaskel {

// A block-mode robot's mind: on every fifteenth frame it draws against the battle's
// robot accuracy, and a right draw is one letter typed, as in the other modes. In the
// hit-brick mode the robot submits its word (and runs through its bricks) once it has
// typed all its letters; in the stack mode each letter raises a block. A wrong draw
// does nothing but delay the robot.
class AIComponent : public Component {
 public:
  static constexpr int DecisionFrameInterval = 15;

  void OnUpdate(float elapseSeconds, float realElapseSeconds);
  void OnHitBrickModeAI();
  void OnStackModeＭodeAI();
  void OnMatchModeAI() {}
  void OnPursuiＭodeAI() {}

  float TotalTime = 0;  // seconds of play, counted only
  int lettersTyped = 0;  // of the hit-brick word now being typed
};

}  // namespace Vaskel
