#include "engine/physics_clock.h"

#include <algorithm>

namespace vk::engine {

namespace {
// Frame times summed in floating point drift; without this slack 0.02 s worth of
// frames can fall a hair short of a step and the step slips to the next frame.
constexpr double kStepSlack = 1e-9;
}  // namespace

PhysicsClock::PhysicsClock(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddPhaseHook(Phase::Physics, [this] { RunSteps(); });
}

PhysicsClock::~PhysicsClock() { engine_.RemovePhaseHook(hookId_); }

int PhysicsClock::AddStepListener(StepListener listener) {
  int id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void PhysicsClock::RemoveStepListener(int id) {
  // Cleared rather than erased: the list may be being walked right now.
  for (auto& l : listeners_)
    if (l.id == id) l.fn = nullptr;
}

void PhysicsClock::RunSteps() {
  Clock& clock = engine_.GetClock();
  const double step = clock.fixedDeltaTime;
  if (step <= 0) return;  // a zero step would never drain the accumulator
  accumulator_ += clock.deltaTime;
  while (accumulator_ + kStepSlack >= step) {
    accumulator_ = std::max(0.0, accumulator_ - step);
    ++clock.physicsSteps;
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i)
      if (listeners_[i].fn) {
        auto fn = listeners_[i].fn;  // a listener may add listeners and reallocate
        fn();
      }
  }
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Listener& l) { return !l.fn; }),
                   listeners_.end());
}

}  // namespace vk::engine
