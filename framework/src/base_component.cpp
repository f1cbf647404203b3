/*
 * Keeps the wanted frame rate and game speed and writes both to the engine clock on Awake and
 * after each change; pausing is a speed of 0 that remembers the earlier speed.
 */
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "framework/base.h"

namespace vk::fw {

void BaseComponent::Awake() {
  FrameworkComponent::Awake();
  Apply();
}

void BaseComponent::Apply() {
  auto& clock = GetEngine().GetClock();
  clock.targetFrameRate = frameRate_;
  clock.timeScale = gameSpeed_;
}

void BaseComponent::SetFrameRate(int framesPerSecond) {
  frameRate_ = framesPerSecond;
  Apply();
}

void BaseComponent::SetGameSpeed(float speed) {
  if (speed < 0) {
    engine::Log::Warning("BaseComponent: game speed " + std::to_string(speed) + " is negative; using 0");
    speed = 0;
  }
  gameSpeed_ = speed;
  Apply();
}

void BaseComponent::PauseGame() {
  if (IsGamePaused()) return;
  // Saved first, because SetGameSpeed(0) overwrites gameSpeed_.
  speedBeforePause_ = gameSpeed_;
  SetGameSpeed(0);
}

void BaseComponent::ResumeGame() {
  if (!IsGamePaused()) return;
  // A saved speed of 0 resumes at 1.
  SetGameSpeed(speedBeforePause_ > 0 ? speedBeforePause_ : 1);
}

}  // namespace vk::fw
