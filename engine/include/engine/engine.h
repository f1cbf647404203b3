#pragma once
#include <cstdint>
#include <functional>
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
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace vk::engine
