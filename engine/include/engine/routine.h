#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"

namespace vk::engine {

class RoutineScheduler;
class Routine;

// Names a started routine. A finished or stopped routine's slot gets a new generation,
// so an old handle reads as not running instead of naming a later routine.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) = default;
};

enum class RoutineWait { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, FixedUpdate, Routine };

class RoutinePromise {
 public:
  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  // Called by the wait objects when the routine suspends on them. The deadline is
  // computed here, from the clock of now, so a wait object itself holds no state.
  void BeginWait(RoutineWait kind, double seconds = 0);
  // Waits for another routine; false when it is not running, so there is nothing to wait for.
  bool BeginWaitFor(RoutineHandle other);

 private:
  friend class RoutineScheduler;
  friend class Routine;
  RoutineScheduler* scheduler_ = nullptr;
  Component* owner_ = nullptr;
  RoutineWait wait_ = RoutineWait::None;
  double deadline_ = 0;
  RoutineHandle other_;
  int64_t waitFrame_ = 0;   // frame in which the wait began
  uint64_t waitPass_ = 0;   // scheduler pass counter when the wait began
};

// The return type of a routine: `Routine Blink() { ...; co_await WaitForSeconds{0.5}; ... }`.
// It does nothing until handed to RoutineScheduler::Start; an unstarted routine is freed
// with this object.
class Routine {
 public:
  using promise_type = RoutinePromise;
  Routine() = default;
  explicit Routine(std::coroutine_handle<RoutinePromise> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }

  // `co_await Child()` runs the child under the same owner and resumes when it ends.
  struct ChildAwaiter {
    Routine& child;
    RoutineHandle started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{*this, {}}; }

 private:
  friend class RoutineScheduler;
  std::coroutine_handle<RoutinePromise> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }
  std::coroutine_handle<RoutinePromise> handle_;
};

// Wait objects carry only their length, so one instance (for example a shared table
// of waits) can be awaited by many routines at once without moving anyone's deadline.
struct WaitForSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    h.promise().BeginWait(RoutineWait::GameSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

// Real seconds (Clock::realtimeSinceStartup): unaffected by time scale and pauses of game time.
struct WaitForSecondsRealtime {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    h.promise().BeginWait(RoutineWait::RealSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const { h.promise().BeginWait(RoutineWait::NextFrame); }
  void await_resume() const noexcept {}
};

// Resumes in the EndOfFrame phase: after late updates, before deferred destruction.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const { h.promise().BeginWait(RoutineWait::EndOfFrame); }
  void await_resume() const noexcept {}
};

// Resumes right after the next fixed physics step, which may be several frames away
// when frames are shorter than the step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const { h.promise().BeginWait(RoutineWait::FixedUpdate); }
  void await_resume() const noexcept {}
};

class RoutineScheduler : public EngineService {
 public:
  explicit RoutineScheduler(Engine& engine);
  ~RoutineScheduler() override;

  // Runs the routine's first step now, as game engines do; later steps run in the
  // Routines phase (end-of-frame waits in EndOfFrame, fixed waits after a physics step).
  // The routine stops when `owner` is destroyed or its object becomes inactive.
  // Returns a null handle for an empty routine.
  RoutineHandle Start(Component& owner, Routine routine);
  // A routine may stop itself or others; a running routine ends at its next suspension.
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  int RunningCount() const;
  // When the earliest running routine's wait ends, on the real time line.
  double NextDue() const;

  const Clock& GetClock() const { return engine_.GetClock(); }
  uint64_t CurrentPass() const { return pass_; }
  // Counts frames from their very start, so a wait begun between frames ends in the next one.
  int64_t CurrentFrame() const { return frame_; }

 private:
  struct Entry {
    std::coroutine_handle<RoutinePromise> coroutine;
    uint32_t generation = 1;
    Handle owner;
    bool running = false;
    bool resuming = false;
    bool stopRequested = false;
  };
  void RunPass(RoutineWait kind);
  void SweepDeadOwners();
  bool OwnerAlive(const Entry& e) const;
  bool WaitOver(const Entry& e, RoutineWait kind) const;
  void Resume(uint32_t index);
  void Finish(uint32_t index);
  void ResumeWaitersOf(RoutineHandle finished);

  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<uint32_t> free_;
  std::vector<int> hookIds_;
  int wakeId_ = 0;
  int stepListener_ = 0;
  uint64_t pass_ = 1;
  int64_t frame_ = 0;
};

// Await another started routine: `co_await handle;` resumes once it is no longer running.
struct RoutineAwaiter {
  RoutineHandle target;
  bool await_ready() const noexcept { return !target; }
  // False (carry on at once) when the target already ended.
  bool await_suspend(std::coroutine_handle<RoutinePromise> h) const { return h.promise().BeginWaitFor(target); }
  void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle handle) { return RoutineAwaiter{handle}; }

// Shorthands through the owner's engine.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutine(Component& owner, RoutineHandle handle);
void StopAllRoutines(Component& owner);

}  // namespace vk::engine
