#include "engine/timer.h"

#include <algorithm>

namespace vk::engine {

TimerQueue::TimerQueue(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddPhaseHook(Phase::Timers, [this] { FireDue(); });
  wakeId_ = engine_.AddWakeSource([this] { return NextDue(); });
}

TimerQueue::~TimerQueue() {
  engine_.RemovePhaseHook(hookId_);
  engine_.RemoveWakeSource(wakeId_);
}

double TimerQueue::NextDue() const {
  double due = Engine::kNever;
  for (const auto& e : entries_)
    if (e->active)
      due = std::min(due, e->useRealTime ? e->due : engine_.RealTimeOfGameTime(e->due));
  return due;
}

double TimerQueue::Now(const Entry& e) const {
  const Clock& c = engine_.GetClock();
  return e.useRealTime ? c.realtimeSinceStartup : c.time;
}

TimerId TimerQueue::AddTimer(double delaySeconds, TimerFn fn, TimerOptions options) {
  if (!fn) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.push_back(std::make_unique<Entry>());
  }
  Entry& e = *entries_[index];
  e.active = true;
  e.repeat = options.repeat;
  e.useRealTime = options.useRealTime;
  e.hasOwner = static_cast<bool>(options.owner.GetHandle());
  e.owner = options.owner;
  if (delaySeconds < 0) delaySeconds = 0;
  e.interval = options.interval < 0 ? delaySeconds : options.interval;
  e.due = Now(e) + delaySeconds;
  e.order = nextOrder_++;
  e.addedPass = pass_;
  e.lastFiredFrame = -1;
  e.fn = std::move(fn);
  return {index, e.generation};
}

bool TimerQueue::IsActive(TimerId id) const {
  if (!id || id.index >= entries_.size()) return false;
  const Entry& e = *entries_[id.index];
  return e.generation == id.generation && e.active;
}

bool TimerQueue::RemoveTimer(TimerId id) {
  if (!IsActive(id)) return false;
  Free(id.index);
  return true;
}

void TimerQueue::Free(uint32_t index) {
  Entry& e = *entries_[index];
  e.active = false;
  // Safe even from inside this timer's own callback: FireDue calls a copy.
  e.fn = nullptr;
  e.owner.Reset(nullptr);
  if (++e.generation == 0) e.generation = 1;
  free_.push_back(index);
}

void TimerQueue::RemoveTimersOwnedBy(const SceneObject* owner) {
  if (!owner) return;
  Handle h = owner->GetHandle();
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.active && e.hasOwner && e.owner.GetHandle() == h) Free(i);
  }
}

double TimerQueue::TimeLeft(TimerId id) const {
  if (!IsActive(id)) return -1;
  const Entry& e = *entries_[id.index];
  double left = e.due - Now(e);
  return left < 0 ? 0 : left;
}

int TimerQueue::ActiveCount() const {
  int n = 0;
  for (auto& e : entries_) n += e->active ? 1 : 0;
  return n;
}

void TimerQueue::FireDue() {
  ++pass_;
  const int64_t frame = engine_.GetClock().frameCount;
  for (;;) {
    // Linear scan for the earliest due timer: the queue holds a handful of timers, and
    // callbacks may add or remove any of them between two firings.
    int best = -1;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      Entry& e = *entries_[i];
      if (!e.active || e.addedPass >= pass_) continue;
      if (e.hasOwner && !e.owner) {
        Free(i);  // its object died: dropped without a call
        continue;
      }
      if (e.due > Now(e)) continue;
      // A repeating timer with no interval fires once per frame, not forever.
      if (e.repeat && e.interval <= 0 && e.lastFiredFrame == frame) continue;
      if (best < 0) {
        best = static_cast<int>(i);
        continue;
      }
      const Entry& b = *entries_[best];
      if (e.due < b.due || (e.due == b.due && e.order < b.order)) best = static_cast<int>(i);
    }
    if (best < 0) return;
    Entry& e = *entries_[best];
    TimerFn fn = e.fn;  // the callback may remove this timer and free the stored function
    e.lastFiredFrame = frame;
    if (e.repeat)
      e.due += e.interval;
    else
      Free(static_cast<uint32_t>(best));
    fn();
  }
}

}  // namespace vk::engine
