#pragma once
#include <functional>
#include <vector>

#include "engine/engine.h"

namespace vk::engine {

// Runs the fixed physics steps that fall into each frame's game time. Game time is
// carried over between frames in an accumulator, so a 60 Hz frame rate and a 50 Hz
// physics rate still agree on the number of steps over any whole second.
class PhysicsClock : public EngineService {
 public:
  explicit PhysicsClock(Engine& engine);
  ~PhysicsClock() override;

  using StepListener = std::function<void()>;
  // Listeners run after every fixed step, in registration order.
  int AddStepListener(StepListener listener);
  void RemoveStepListener(int id);

  // Game time not yet consumed by a whole step.
  double Accumulator() const { return accumulator_; }

 private:
  void RunSteps();

  struct Listener {
    int id;
    StepListener fn;
  };
  Engine& engine_;
  int hookId_ = 0;
  double accumulator_ = 0;
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace vk::engine
