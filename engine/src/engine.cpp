#include "engine/engine.h"

#include <algorithm>

namespace vk::engine {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineConfig config) : config_(config), previous_(gCurrent) {
  gCurrent = this;
  scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  // Objects go while the services still exist, as components may look services up on their way
  // out.
  scene_->DestroyAll();
  // Services go newest first: a later service may hold hooks into an earlier one.
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  services_.clear();
  scene_.reset();
  if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() { return gCurrent; }

int Engine::AddPhaseHook(Phase phase, PhaseHook hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

// Just empties the entry, since erasing would shift the list under a running RunPhase; Tick erases
// it at the end.
void Engine::RemovePhaseHook(int id) {
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;
}

void Engine::RunPhase(Phase phase) {
  // The count is fixed here, so hooks added during the phase first run the next time.
  size_t n = hooks_.size();
  for (size_t i = 0; i < n; ++i)
    if (hooks_[i].phase == phase && hooks_[i].fn) {
      auto fn = hooks_[i].fn;  // the hook may add hooks and reallocate the list
      fn();
    }
}

int Engine::AddWakeSource(WakeSource source) {
  int id = nextWakeId_++;
  wakeSources_.emplace_back(id, std::move(source));
  return id;
}

void Engine::RemoveWakeSource(int id) {
  std::erase_if(wakeSources_, [id](const auto& s) { return s.first == id; });
}

double Engine::NextFrameDue() const {
  const double now = clock_.realtimeSinceStartup;
  if (frameRequested_ || quitRequested_) return now;
  double due = kNever;
  for (const auto& [id, source] : wakeSources_) {
    due = std::min(due, source());
    if (due <= now) return now;
  }
  return due;
}

void Engine::SkipIdle(double realSeconds) {
  if (!(realSeconds > 0)) return;
  clock_.realtimeSinceStartup += realSeconds;
  clock_.unscaledTime += realSeconds;
  clock_.time += realSeconds * clock_.timeScale;
}

double Engine::RealTimeOfGameTime(double gameTime) const {
  if (gameTime <= clock_.time) return clock_.realtimeSinceStartup;
  if (!(clock_.timeScale > 0)) return kNever;
  return clock_.realtimeSinceStartup + (gameTime - clock_.time) / clock_.timeScale;
}

double Engine::RealTimeOfUnscaledTime(double unscaledTime) const {
  return clock_.realtimeSinceStartup + std::max(0.0, unscaledTime - clock_.unscaledTime);
}

void Engine::Tick(double realSeconds) {
  frameRequested_ = false;
  if (realSeconds < 0) realSeconds = 0;
  clock_.realtimeSinceStartup += realSeconds;
  double dt = std::min(realSeconds, clock_.maximumDeltaTime);
  clock_.unscaledDeltaTime = dt;
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.unscaledTime += dt;
  clock_.time += clock_.deltaTime;

  RunPhase(Phase::Input);
  scene_->RunStartAndUpdate();
  RunPhase(Phase::Update);
  RunPhase(Phase::Physics);
  RunPhase(Phase::Routines);
  RunPhase(Phase::Timers);
  RunPhase(Phase::Tweens);
  RunPhase(Phase::Animation);
  RunPhase(Phase::Triggers);
  scene_->RunLateUpdate();
  RunPhase(Phase::LateUpdate);
  RunPhase(Phase::EndOfFrame);
  scene_->FlushDestroyed();
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const HookEntry& h) { return !h.fn; }),
               hooks_.end());
  ++clock_.frameCount;
}

void Engine::NotifyPause(bool paused) { scene_->NotifyPause(paused); }

void Engine::NotifyQuit() {
  quitRequested_ = true;
  scene_->NotifyQuit();
}

}  // namespace vk::engine
