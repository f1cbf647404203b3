#pragma once
#include "engine/engine.h"

namespace vk::frontend {

// The null front end: no window, no audio, a fixed time step, so every run with the
// same seed and input is the same run. Cameras that draw into textures are painted
// after every frame (see texture_painter.h).
class HeadlessFrontend {
 public:
  explicit HeadlessFrontend(engine::Engine& engine, double step = 1.0 / 60.0)
      : engine_(engine), step_(step) {}
  // Advances one frame; false once the engine was asked to quit.
  bool Step();
  // Advances up to `frames` frames; returns how many ran.
  int Run(int frames);
  double StepSeconds() const { return step_; }

 private:
  engine::Engine& engine_;
  double step_;
};

}  // namespace vk::frontend
