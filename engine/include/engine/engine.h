#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/clock.h"
#include "engine/scene.h"

namespace vk::engine {

class Engine;

// The steps of one frame, in the order Tick runs them.
enum class Phase {
  Input,       // front-end input turned into pointer and key events
  Update,      // component Start and Update hooks
  Physics,     // fixed steps that fall in this frame
  Routines,    // routines whose waits ended
  Timers,
  Tweens,
  Animation,
  Triggers,
  LateUpdate,  // component LateUpdate hooks
  EndOfFrame,  // routines waiting for the end of the frame, deferred work
  Count
};

// A subsystem owned by the engine, created on first use through Engine::Service.
// Its constructor takes the engine and registers the phase hooks it needs.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

struct EngineConfig {
  uint64_t seed = 0;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run (the one most recently constructed and still alive).
  static Engine* Current();

  // Advances one frame; realSeconds is what the front end measured (or the fixed step).
  void Tick(double realSeconds);
  // Pause (going to the background) and quit notifications.
  void NotifyPause(bool paused);
  void NotifyQuit();
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  Scene& GetScene() { return *scene_; }
  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  const EngineConfig& Config() const { return config_; }

  template <class T>
  T& Service() {
    auto key = std::type_index(typeid(T));
    auto it = services_.find(key);
    if (it == services_.end()) {
      auto owned = std::make_unique<T>(*this);
      T* raw = owned.get();
      services_.emplace(key, raw);
      serviceOrder_.push_back(std::move(owned));
      return *raw;
    }
    return *static_cast<T*>(it->second);
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Idle pacing. A windowed front end asks after each frame when the next one has work
  // to do and sleeps until then or until input arrives; a still screen costs nothing.
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  // On the Clock::realtimeSinceStartup time line: at most the clock's now when the next
  // frame is needed at once, kNever when only input can change what is shown.
  double NextFrameDue() const;
  // A source answers the same question for what it schedules; sources are asked in turn.
  using WakeSource = std::function<double()>;
  int AddWakeSource(WakeSource source);
  void RemoveWakeSource(int id);
  // Something changed or moves this frame: the next frame is needed too.
  void RequestFrame() { frameRequested_ = true; }
  // Real time that passed while the front end slept with nothing due: the clocks move
  // on by it without a frame, so what waits in game or real seconds stays on time.
  void SkipIdle(double realSeconds);
  // Where on the real time line a game-time or unscaled-time moment falls, at the
  // present time scale (kNever while time stands still).
  double RealTimeOfGameTime(double gameTime) const;
  double RealTimeOfUnscaledTime(double unscaledTime) const;

  using PhaseHook = std::function<void()>;
  // Hooks of a phase run in registration order. Returns an id for RemovePhaseHook.
  int AddPhaseHook(Phase phase, PhaseHook hook);
  void RemovePhaseHook(int id);

 private:
  struct HookEntry {
    int id;
    Phase phase;
    PhaseHook fn;
  };
  void RunPhase(Phase phase);

  EngineConfig config_;
  Clock clock_;
  std::unique_ptr<Scene> scene_;
  std::unordered_map<std::type_index, EngineService*> services_;
  std::vector<std::unique_ptr<EngineService>> serviceOrder_;
  std::vector<HookEntry> hooks_;
  int nextHookId_ = 1;
  std::vector<std::pair<int, WakeSource>> wakeSources_;
  int nextWakeId_ = 1;
  bool frameRequested_ = true;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace vk::engine
