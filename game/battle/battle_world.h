#pragma once
#include "engine/engine.h"
#include "engine/timer.h"
#include "engine/tween.h"

namespace Vaskel {

// The engine services the race's entities use; nullptr outside a running engine.
inline vk::engine::TweenManager* BattleTweens() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TweenManager>() : nullptr;
}
inline vk::engine::TimerQueue* BattleTimers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

}  // namespace Vaskel
