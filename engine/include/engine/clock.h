#pragma once
#include <cstdint>

namespace vk::engine {

// The one source of time for everything above the front ends. Front ends feed it real
// frame times; headless runs feed a fixed step, so a run is reproducible.
struct Clock {
  int64_t frameCount = 0;          // frames completed before the current one
  double deltaTime = 0;            // scaled seconds of this frame
  double unscaledDeltaTime = 0;    // real seconds of this frame (after clamping)
  double time = 0;                 // scaled seconds since start
  double unscaledTime = 0;         // unscaled seconds since start
  double realtimeSinceStartup = 0; // real seconds since start, never scaled or clamped
  double timeScale = 1;
  double fixedDeltaTime = 0.02;    // physics step
  double maximumDeltaTime = 1.0 / 3.0;  // a late frame never advances game time by more
  int targetFrameRate = -1;
  bool multiTouchEnabled = true;
  int64_t physicsSteps = 0;        // physics steps run since start
};

}  // namespace vk::engine
