#include <algorithm>
#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/physics_clock.h"
#include "engine/routine.h"

namespace vk::engine {

Routine RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Swallowing the exception lets the coroutine reach its final suspension, where Resume sees done()
// and finishes it like a normal return.
void RoutinePromise::unhandled_exception() {
  // A throwing routine ends; the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine: stopped by exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine: stopped by an unknown exception");
  }
}

// The deadline comes from the clock that fits the kind: at game time 10.0, a GameSeconds wait of
// 2.5 gets deadline 12.5. Other kinds leave deadline_ alone, as WaitOver does not read it for
// them.
void RoutinePromise::BeginWait(RoutineWait kind, double seconds) {
  const Clock& clock = scheduler_->GetClock();
  wait_ = kind;
  other_ = {};
  waitFrame_ = scheduler_->CurrentFrame();
  waitPass_ = scheduler_->CurrentPass();
  if (kind == RoutineWait::GameSeconds) deadline_ = clock.time + seconds;
  if (kind == RoutineWait::RealSeconds) deadline_ = clock.realtimeSinceStartup + seconds;
}

// False means the other routine is already over and no wait was recorded. other_ must be set after
// BeginWait, which clears it.
bool RoutinePromise::BeginWaitFor(RoutineHandle other) {
  if (!scheduler_->IsRunning(other)) return false;
  BeginWait(RoutineWait::Routine);
  other_ = other;
  return true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The child runs inside Start, so it may be finished before BeginWaitFor looks at it. Returning
// false then lets the parent go on without suspending.
bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
  RoutinePromise& p = h.promise();
  started = p.scheduler_->Start(*p.owner_, std::move(child));
  return p.BeginWaitFor(started);
}

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {
  hookIds_.push_back(engine_.AddPhaseHook(Phase::Input, [this] { ++frame_; }));
  hookIds_.push_back(engine_.AddPhaseHook(Phase::Routines, [this] {
    RunPass(RoutineWait::GameSeconds);
  }));
  hookIds_.push_back(engine_.AddPhaseHook(Phase::EndOfFrame, [this] {
    RunPass(RoutineWait::EndOfFrame);
    // Deactivated or destroyed owners release their frames this frame, not whenever
    // the routine's wait would have ended.
    SweepDeadOwners();
  }));
  stepListener_ = engine_.Service<PhysicsClock>().AddStepListener([this] { RunPass(RoutineWait::FixedUpdate); });
  wakeId_ = engine_.AddWakeSource([this] { return NextDue(); });
}

RoutineScheduler::~RoutineScheduler() {
  for (int id : hookIds_) engine_.RemovePhaseHook(id);
  engine_.RemoveWakeSource(wakeId_);
  if (auto* physics = engine_.FindService<PhysicsClock>()) physics->RemoveStepListener(stepListener_);
  for (auto& e : entries_)
    if (e->coroutine) e->coroutine.destroy();
}

// The routine runs before this returns, so the handle may already be stale if the routine finished
// without suspending.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.push_back(std::make_unique<Entry>());
  }
  Entry& e = *entries_[index];
  e.coroutine = routine.Release();
  e.owner = owner.GetHandle();
  e.running = true;
  e.stopRequested = false;
  RoutinePromise& p = e.coroutine.promise();
  p.scheduler_ = this;
  p.owner_ = &owner;
  RoutineHandle handle{index, e.generation};
  if (!OwnerAlive(e)) {
    // Like a game engine, an inactive object cannot start routines.
    Log::Warning("RoutineScheduler::Start: owner on '" + owner.Owner().Name() + "' is inactive or destroyed");
    // Finish raises the generation, so the handle made above reports as not running.
    Finish(index);
    return handle;
  }
  Resume(index);
  return handle;
}

// The generation tells a reused slot from the routine the handle was made for: once slot 3 moves
// from generation 1 to 2, handle {3, 1} no longer matches.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle || handle.index >= entries_.size()) return false;
  const Entry& e = *entries_[handle.index];
  return e.generation == handle.generation && e.running;
}

int RoutineScheduler::RunningCount() const {
  int n = 0;
  for (auto& e : entries_) n += e->running ? 1 : 0;
  return n;
}

double RoutineScheduler::NextDue() const {
  const double now = engine_.GetClock().realtimeSinceStartup;
  double due = Engine::kNever;
  for (const auto& e : entries_) {
    if (!e->running || !e->coroutine) continue;
    const RoutinePromise& p = e->coroutine.promise();
    switch (p.wait_) {
      case RoutineWait::GameSeconds: due = std::min(due, engine_.RealTimeOfGameTime(p.deadline_)); break;
      case RoutineWait::RealSeconds: due = std::min(due, std::max(now, p.deadline_)); break;
      // Another routine's end wakes this one; that routine answers for itself.
      case RoutineWait::Routine: break;
      default: return now;
    }
  }
  return due;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Entry& e = *entries_[handle.index];
  if (e.resuming) {
    e.stopRequested = true;  // its frame is executing; free it once it suspends
    return;
  }
  Finish(handle.index);
}

void RoutineScheduler::StopAll(Component& owner) {
  Handle h = owner.GetHandle();
  // The size is read again on each turn because stopping a routine can resume its waiting parent,
  // which may start more.
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.running && e.owner == h) Stop({i, e.generation});
  }
}

// Looks the owner up by handle, so a destroyed component gives null instead of a dangling pointer.
// The component's enabled flag is not checked: disabling it alone does not end its routines.
bool RoutineScheduler::OwnerAlive(const Entry& e) const {
  Component* c = engine_.GetScene().GetComponent(e.owner);
  return c && c->Owner().ActiveInHierarchy();
}

bool RoutineScheduler::WaitOver(const Entry& e, RoutineWait kind) const {
  const RoutinePromise& p = e.coroutine.promise();
  const Clock& clock = engine_.GetClock();
  // A wait never ends in the pass that began it, so a routine that waits again
  // right after resuming cannot spin within one pass.
  if (p.waitPass_ >= pass_) return false;
  switch (p.wait_) {
    case RoutineWait::EndOfFrame:
    case RoutineWait::FixedUpdate:
      return p.wait_ == kind;
    case RoutineWait::GameSeconds:
      // Both the deadline and a later frame are needed, so a zero-second wait begun in frame 5
      // ends in frame 6 at the earliest.
      return kind == RoutineWait::GameSeconds && frame_ > p.waitFrame_ && clock.time >= p.deadline_;
    case RoutineWait::RealSeconds:
      return kind == RoutineWait::GameSeconds && frame_ > p.waitFrame_ &&
             clock.realtimeSinceStartup >= p.deadline_;
    case RoutineWait::NextFrame:
      return kind == RoutineWait::GameSeconds && frame_ > p.waitFrame_;
    case RoutineWait::Routine:
      // Unlike the other waits, this one can end in any kind of pass.
      return !IsRunning(p.other_);
    case RoutineWait::None:
      return kind == RoutineWait::GameSeconds;
  }
  return false;
}

void RoutineScheduler::RunPass(RoutineWait kind) {
  // Raised before the loop so that waits begun inside it carry the current number: one begun in
  // pass 7 can end in pass 8 at the earliest.
  ++pass_;
  // Routines started during this pass have higher indices or reuse freed slots with a
  // wait begun in this pass; either way they wait for the next one.
  size_t n = entries_.size();
  for (uint32_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    // A resuming routine is still on the call stack, and resuming it again would be undefined
    // behavior.
    if (!e.running || e.resuming) continue;
    if (!OwnerAlive(e)) {
      Finish(i);
      continue;
    }
    if (WaitOver(e, kind)) Resume(i);
  }
}

void RoutineScheduler::SweepDeadOwners() {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.running && !e.resuming && !OwnerAlive(e)) Finish(i);
  }
}

void RoutineScheduler::Resume(uint32_t index) {
  std::coroutine_handle<RoutinePromise> co = entries_[index]->coroutine;
  entries_[index]->resuming = true;
  // Cleared first, so a suspension that records no wait is not judged by the previous one.
  co.promise().wait_ = RoutineWait::None;
  co.resume();
  // Entries are heap-held, so this reference survives routines started meanwhile.
  Entry& e = *entries_[index];
  e.resuming = false;
  if (co.done() || e.stopRequested) Finish(index);
}

// The slot is fully reset before the frame is destroyed, because destructors of the routine's
// locals may call back into the scheduler and even reuse this slot. The finished handle is saved
// before the generation changes, since waiters are matched against it.
void RoutineScheduler::Finish(uint32_t index) {
  Entry& e = *entries_[index];
  if (!e.running) return;
  RoutineHandle finished{index, e.generation};
  auto co = e.coroutine;
  e.coroutine = {};
  e.running = false;
  e.stopRequested = false;
  if (++e.generation == 0) e.generation = 1;
  free_.push_back(index);
  if (co) co.destroy();  // locals of the routine are destroyed here, not leaked
  ResumeWaitersOf(finished);
}

void RoutineScheduler::ResumeWaitersOf(RoutineHandle finished) {
  // A parent waiting on this routine goes on in the same frame, as if the child's
  // body were its own.
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    // A parent whose child ended inside Start is still marked resuming and is skipped here;
    // BeginWaitFor then returns false to it.
    if (!e.running || e.resuming) continue;
    const RoutinePromise& p = e.coroutine.promise();
    if (p.wait_ == RoutineWait::Routine && p.other_ == finished) {
      if (OwnerAlive(e))
        Resume(i);
      else
        Finish(i);
    }
  }
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  return owner.GetEngine().Service<RoutineScheduler>().Start(owner, std::move(routine));
}

void StopRoutine(Component& owner, RoutineHandle handle) {
  owner.GetEngine().Service<RoutineScheduler>().Stop(handle);
}

void StopAllRoutines(Component& owner) {
  if (auto* s = owner.GetEngine().FindService<RoutineScheduler>()) s->StopAll(owner);
}

}  // namespace vk::engine
