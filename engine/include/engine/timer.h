#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/engine.h"

namespace vk::engine {

struct TimerId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(TimerId a, TimerId b) = default;
};

struct TimerOptions {
  bool repeat = false;
  double interval = -1;      // seconds between repeats; negative means "the delay"
  bool useRealTime = false;  // Clock::realtimeSinceStartup instead of game time
  ObjectRef owner;           // when set, the timer is dropped once this object dies

  // Shorthands, since designated initialisers that skip fields warn under -Wextra.
  static TimerOptions Repeating(double interval = -1) {
    TimerOptions o;
    o.repeat = true;
    o.interval = interval;
    return o;
  }
  TimerOptions& RealTime(bool on = true) {
    useRealTime = on;
    return *this;
  }
  TimerOptions& OwnedBy(SceneObject* object) {
    owner.Reset(object);
    return *this;
  }
};

// One-shot and repeating timers, fired in the Timers phase. Timers due in one frame fire
// in due-time order, ties in creation order. A repeating timer that fell behind (a long
// frame) fires once for every interval that passed, each at its own due time.
class TimerQueue : public EngineService {
 public:
  using TimerFn = std::function<void()>;
  explicit TimerQueue(Engine& engine);
  ~TimerQueue() override;

  // A callback may add or remove timers, itself included. Timers added while timers are
  // firing wait for the next frame even when already due.
  TimerId AddTimer(double delaySeconds, TimerFn fn, TimerOptions options = {});
  // False when the timer had already fired (one-shot), been removed or never existed.
  bool RemoveTimer(TimerId id);
  bool IsActive(TimerId id) const;
  void RemoveTimersOwnedBy(const SceneObject* owner);
  // Seconds until the timer next fires; negative when it is not active.
  double TimeLeft(TimerId id) const;
  int ActiveCount() const;
  // When the earliest active timer fires, on the real time line (Engine::NextFrameDue).
  double NextDue() const;

 private:
  struct Entry {
    uint32_t generation = 1;
    bool active = false;
    bool hasOwner = false;
    bool repeat = false;
    bool useRealTime = false;
    double due = 0;
    double interval = 0;
    uint64_t order = 0;     // creation order, breaks ties of equal due times
    uint64_t addedPass = 0;
    int64_t lastFiredFrame = -1;
    ObjectRef owner;
    TimerFn fn;
  };
  void FireDue();
  double Now(const Entry& e) const;
  void Free(uint32_t index);

  Engine& engine_;
  int hookId_ = 0;
  int wakeId_ = 0;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<uint32_t> free_;
  uint64_t nextOrder_ = 1;
  uint64_t pass_ = 1;
};

}  // namespace vk::engine
