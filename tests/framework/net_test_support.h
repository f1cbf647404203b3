#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/engine.h"

namespace vk::test {

// Ticks the engine until `done` holds or `limitSeconds` of real time passed. The
// transfers run on real sockets, so between frames the loop yields briefly to them.
inline bool PumpUntil(engine::Engine& engine, const std::function<bool()>& done, double limitSeconds = 5.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.Tick(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Waits, without ticking, for something a worker or the server does.
inline bool WaitFor(const std::function<bool()>& done, double limitSeconds = 5.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace vk::test
