#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "tween_state.h"

namespace vk::engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Brings an angle difference into -180 to 180: 350 becomes -10 and -200 becomes 160, while exactly
// 180 or -180 is kept.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Returns an end angle that is the short way round from the start, even if it leaves the usual
// range: from 350 to 10 the difference -340 wraps to 20, so the end becomes 370.
Vec3 ShortestEuler(Vec3 from, Vec3 to) {
  return {from.x + WrapDegrees(to.x - from.x), from.y + WrapDegrees(to.y - from.y),
          from.z + WrapDegrees(to.z - from.z)};
}

Vec3 LerpVec3(Vec3 a, Vec3 b, float f) { return a + (b - a) * f; }

Color LerpColor(Color a, Color b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// Sets up what the transform tweens share. The caller must still supply getter and setter before
// adding it, and the target tie is what stops the tween when the object dies.
std::unique_ptr<ValueTween<Vec3>> TransformTween(SceneObject& o, Vec3 end, double duration) {
  auto t = std::make_unique<ValueTween<Vec3>>();
  t->end = end;
  t->duration = duration;
  t->lerp = LerpVec3;
  t->hasTarget = true;
  t->target.Reset(&o);
  return t;
}
}  // namespace

// Works from absolute time, so it can jump to any point. With delay 1, duration 2 and 3 loops, t =
// 4.5 gives p = 3.5, loop 1 and frac 0.75, which Yoyo turns into 0.25 because odd loops run
// backwards. Before the delay has passed nothing is touched, not even the start value.
void Tween::Goto(double t) {
  if (t < delay) return;
  if (!started) {
    started = true;
    Startup();
  }
  double p = t - delay;
  int loop = 0;
  double frac = 1;
  if (duration > 0) {
    if (!Infinite() && p >= duration * loops) {
      // Pins the end to the last loop at full progress. The division below would give loop 3 at
      // frac 0 for three finished loops, which is the start value again.
      loop = loops - 1;
      frac = 1;
    } else {
      loop = static_cast<int>(std::floor(p / duration));
      frac = (p - loop * duration) / duration;
    }
  } else if (!Infinite()) {
    loop = loops - 1;
  }
  if (IsSequence()) {
    auto* seq = static_cast<SequenceTween*>(this);
    // currentLoop begins at -1, so the first call resets as well. The reset must come before
    // Apply, which relies on the done flags of the current loop.
    if (loop != seq->currentLoop) {
      seq->currentLoop = loop;
      seq->ResetLoop();
    }
  }
  if (loopType == LoopType::Yoyo && loop % 2 == 1) frac = 1 - frac;
  Apply(Evaluate(ease, static_cast<float>(frac)));
  if (onUpdate) {
    auto fn = onUpdate;  // the callback may kill this tween
    fn();
  }
}

void PunchTween::Apply(float f) {
  // Ends on the exact start value rather than on what rounding in the sine would leave.
  if (f >= 1) {
    setter(start);
    return;
  }
  // Half-swings over the whole tween; at least one full back-and-forth.
  double halfSwings = std::max(2.0, std::round(2.0 * vibrato * duration));
  float wave = std::sin(static_cast<float>(halfSwings) * kPi * f);
  // Only the swing against the punch direction is scaled, so an elasticity of 0 removes the
  // overshoot to the far side. The factor 1 - f below fades the whole motion out.
  if (wave < 0) wave *= elasticity;
  setter(start + punch * ((1 - f) * wave));
}

// Children keep their started flag and start values, so a later loop replays from the values read
// the first time.
void SequenceTween::ResetLoop() {
  for (auto& item : items) item.done = false;
}

void SequenceTween::Apply(float f) {
  double inner = f * duration;
  // Items are walked in the order they were added, so a later item touching the same
  // value wins, as it would have had the steps run one after another.
  for (size_t i = 0; i < items.size(); ++i) {
    Item& item = items[i];
    if (killed) return;  // a callback killed the sequence
    if (item.callback) {
      if (!item.done && inner >= item.at) {
        item.done = true;
        // Marked done and copied before the call, because the callback may append to items and
        // move this entry in memory.
        auto fn = item.callback;
        fn();
      }
      continue;
    }
    Tween* child = item.tween.get();
    if (!child || child->killed || !child->TargetAlive()) continue;
    // An unstarted child is left alone until its time comes, so it reads its start value after
    // earlier items have moved it. Once started it keeps being driven, which lets a backwards loop
    // bring it back to its beginning.
    if (inner < item.at && !child->started) continue;
    double local = std::clamp(inner - item.at, 0.0, child->FullDuration());
    child->Goto(local);
    Item& now = items[i];  // an OnUpdate may have appended to this sequence
    // A zero-length child satisfies the first time test even before its place on the timeline,
    // hence the separate check against now.at.
    if (!now.done && local >= child->FullDuration() && inner >= now.at) {
      now.done = true;
      if (child->onComplete) {
        auto fn = child->onComplete;
        fn();
      }
    }
  }
}

// ---- TweenHandle -----------------------------------------------------------------

Tween* TweenHandle::Get() const { return manager_ ? manager_->Resolve(handle_) : nullptr; }

// Like the other setters, this does nothing on a handle that no longer resolves, so chained calls
// need no check.
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* t = Get()) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(double seconds) {
  if (auto* t = Get()) t->delay = std::max(0.0, seconds);
  return *this;
}
// Any negative count is stored as -1, meaning forever, and 0 is raised to 1. Forever is refused
// inside a sequence, whose length must be finite.
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto* t = Get()) {
    if (count < 0 && t->parent) {
      Log::Warning("TweenHandle::SetLoops: a tween inside a sequence cannot loop forever; playing it once");
      count = 1;
    }
    t->loops = count < 0 ? -1 : std::max(1, count);
    t->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (auto* t = Get()) t->unscaled = unscaled;
  return *this;
}
// Passing null removes the tie, and the tween then runs without checking that any object is alive.
TweenHandle& TweenHandle::SetTarget(SceneObject* target) {
  if (auto* t = Get()) {
    t->hasTarget = target != nullptr;
    t->target.Reset(target);
  }
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto* t = Get()) t->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  if (auto* t = Get()) t->onUpdate = std::move(fn);
  return *this;
}

namespace {
SequenceTween* AsSequence(Tween* t, const char* op) {
  if (!t) return nullptr;
  if (!t->IsSequence()) {
    Log::Warning(std::string("TweenHandle::") + op + ": the tween is not a sequence");
    return nullptr;
  }
  return static_cast<SequenceTween*>(t);
}
}  // namespace

// Moves ownership of the child from the manager to the sequence; its handle keeps working because
// the tween itself stays at the same address. The child's length is measured here once, so set its
// delay and loops first.
TweenHandle& TweenHandle::Insert(double atSeconds, TweenHandle tween) {
  auto* seq = AsSequence(Get(), "Insert");
  Tween* child = tween.Get();
  if (!seq || !child) return *this;
  if (child == seq || child->parent) {
    Log::Warning("TweenHandle::Insert: the tween already belongs to a sequence");
    return *this;
  }
  if (child->Infinite()) {
    Log::Warning("TweenHandle::Insert: a tween that loops forever plays once inside a sequence");
    child->loops = 1;
  }
  auto owned = manager_->TakeForSequence(*child);
  if (!owned) return *this;
  owned->parent = seq;
  double at = std::max(0.0, atSeconds);
  // Grows the sequence only when needed: a 2 second child at 1 makes a length of at least 3, and a
  // sequence already 5 long stays 5.
  seq->duration = std::max(seq->duration, at + owned->FullDuration());
  seq->items.push_back({at, std::move(owned), nullptr, false});
  return *this;
}

TweenHandle& TweenHandle::Append(TweenHandle tween) {
  if (auto* seq = AsSequence(Get(), "Append")) {
    double at = seq->duration;
    size_t before = seq->items.size();
    Insert(at, tween);
    // Updated only if Insert really added the tween. After appending 2 seconds and then 1 second
    // this holds 2, so a following Join starts together with the second tween.
    if (seq->items.size() > before) seq->lastAppendAt = at;
  }
  return *this;
}

TweenHandle& TweenHandle::Join(TweenHandle tween) {
  if (auto* seq = AsSequence(Get(), "Join")) Insert(seq->lastAppendAt, tween);
  return *this;
}

TweenHandle& TweenHandle::AppendInterval(double seconds) {
  if (auto* seq = AsSequence(Get(), "AppendInterval")) seq->duration += std::max(0.0, seconds);
  return *this;
}

// Placed at the current end without lengthening the sequence, so tweens appended later start at
// the same moment.
TweenHandle& TweenHandle::AppendCallback(std::function<void()> fn) {
  if (auto* seq = AsSequence(Get(), "AppendCallback"))
    if (fn) seq->items.push_back({seq->duration, nullptr, std::move(fn), false});
  return *this;
}

bool TweenHandle::IsPlaying() const { return manager_ && manager_->IsPlaying(*this); }
void TweenHandle::Kill(bool complete) {
  if (manager_) manager_->Kill(*this, complete);
}
void TweenHandle::Complete() {
  if (manager_) manager_->Kill(*this, true);
}

// ---- TweenManager ----------------------------------------------------------------

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddPhaseHook(Phase::Tweens, [this] { Advance(); });
  // A playing tween, even one still in its delay, moves on every frame.
  wakeId_ = engine_.AddWakeSource([this] {
    for (const auto& t : playing_)
      if (t && !t->killed) return engine_.GetClock().realtimeSinceStartup;
    return Engine::kNever;
  });
}

TweenManager::~TweenManager() {
  engine_.RemovePhaseHook(hookId_);
  engine_.RemoveWakeSource(wakeId_);
  playing_.clear();
}

Handle TweenManager::Register(Tween* tween) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].ptr = tween;
  return {index, slots_[index].generation};
}

// Raising the generation invalidates old handles to the slot before it is reused, and 0 is skipped
// on wrap-around. Children of a sequence are released with it.
void TweenManager::Unregister(Tween& tween) {
  if (tween.handle) {
    Slot& s = slots_[tween.handle.index];
    if (s.ptr == &tween) {
      s.ptr = nullptr;
      if (++s.generation == 0) s.generation = 1;
      freeSlots_.push_back(tween.handle.index);
    }
    tween.handle = {};
  }
  if (tween.IsSequence())
    for (auto& item : static_cast<SequenceTween&>(tween).items)
      if (item.tween) Unregister(*item.tween);
}

Tween* TweenManager::Resolve(Handle h) const {
  if (!h || h.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[h.index];
  if (s.generation != h.generation || !s.ptr || s.ptr->killed) return nullptr;
  return s.ptr;
}

// A tween added from a callback during Advance waits for the next pass, because that loop fixes
// its count beforehand.
TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
  if (!(tween->duration >= 0)) tween->duration = 0;  // negative or NaN: finish on the first frame
  tween->handle = Register(tween.get());
  TweenHandle h(this, tween->handle);
  playing_.push_back(std::move(tween));
  return h;
}

std::unique_ptr<Tween> TweenManager::TakeForSequence(Tween& tween) {
  for (auto& p : playing_)
    if (p.get() == &tween) {
      auto owned = std::move(p);  // the empty slot is swept at the next pass
      return owned;
    }
  return nullptr;
}

// The lambdas hold an ObjectRef and test it on each use instead of keeping a raw reference. The
// start position is read when the tween starts, not here.
TweenHandle TweenManager::Move(SceneObject& o, Vec3 end, double duration) {
  auto t = TransformTween(o, end, duration);
  ObjectRef ref(&o);
  t->getter = [ref] { return ref ? ref->GetTransform().Position() : Vec3{}; };
  t->setter = [ref](Vec3 v) { if (ref) ref->GetTransform().SetPosition(v); };
  return Add(std::move(t));
}

TweenHandle TweenManager::LocalMove(SceneObject& o, Vec3 end, double duration) {
  auto t = TransformTween(o, end, duration);
  ObjectRef ref(&o);
  t->getter = [ref] { return ref ? ref->GetTransform().LocalPosition() : Vec3{}; };
  t->setter = [ref](Vec3 v) { if (ref) ref->GetTransform().SetLocalPosition(v); };
  return Add(std::move(t));
}

TweenHandle TweenManager::Scale(SceneObject& o, Vec3 end, double duration) {
  auto t = TransformTween(o, end, duration);
  ObjectRef ref(&o);
  t->getter = [ref] { return ref ? ref->GetTransform().LocalScale() : Vec3::One(); };
  t->setter = [ref](Vec3 v) { if (ref) ref->GetTransform().SetLocalScale(v); };
  return Add(std::move(t));
}

TweenHandle TweenManager::Rotate(SceneObject& o, Vec3 end, double duration) {
  auto t = TransformTween(o, end, duration);
  ObjectRef ref(&o);
  t->getter = [ref] { return ref ? ref->GetTransform().EulerAngles() : Vec3{}; };
  t->setter = [ref](Vec3 v) { if (ref) ref->GetTransform().SetEulerAngles(v); };
  t->adjustEnd = ShortestEuler;
  return Add(std::move(t));
}

TweenHandle TweenManager::LocalRotate(SceneObject& o, Vec3 end, double duration) {
  auto t = TransformTween(o, end, duration);
  ObjectRef ref(&o);
  t->getter = [ref] { return ref ? ref->GetTransform().LocalEulerAngles() : Vec3{}; };
  t->setter = [ref](Vec3 v) { if (ref) ref->GetTransform().SetLocalEulerAngles(v); };
  t->adjustEnd = ShortestEuler;
  return Add(std::move(t));
}

namespace {
std::unique_ptr<PunchTween> MakePunch(SceneObject& o, Vec3 punch, double duration, int vibrato,
                                      float elasticity) {
  auto t = std::make_unique<PunchTween>();
  t->punch = punch;
  t->duration = duration;
  t->vibrato = std::max(0, vibrato);
  t->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  t->ease = Ease::Linear;  // the oscillation carries its own damping
  t->hasTarget = true;
  t->target.Reset(&o);
  return t;
}
}  // namespace

TweenHandle TweenManager::PunchPosition(SceneObject& o, Vec3 punch, double duration, int vibrato,
                                        float elasticity) {
  auto t = MakePunch(o, punch, duration, vibrato, elasticity);
  ObjectRef ref(&o);
  t->getter = [ref] { return ref ? ref->GetTransform().LocalPosition() : Vec3{}; };
  t->setter = [ref](Vec3 v) { if (ref) ref->GetTransform().SetLocalPosition(v); };
  return Add(std::move(t));
}

TweenHandle TweenManager::PunchScale(SceneObject& o, Vec3 punch, double duration, int vibrato,
                                     float elasticity) {
  auto t = MakePunch(o, punch, duration, vibrato, elasticity);
  ObjectRef ref(&o);
  t->getter = [ref] { return ref ? ref->GetTransform().LocalScale() : Vec3::One(); };
  t->setter = [ref](Vec3 v) { if (ref) ref->GetTransform().SetLocalScale(v); };
  return Add(std::move(t));
}

// Has no target, so whatever the functions capture must stay valid while the tween runs, unless
// SetTarget ties it to an object.
TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                             double duration) {
  if (!getter || !setter) return {};
  auto t = std::make_unique<ValueTween<float>>();
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->lerp = [](float a, float b, float f) { return a + (b - a) * f; };
  t->end = end;
  t->duration = duration;
  return Add(std::move(t));
}

TweenHandle TweenManager::ToVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                                 double duration) {
  if (!getter || !setter) return {};
  auto t = std::make_unique<ValueTween<Vec3>>();
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->lerp = LerpVec3;
  t->end = end;
  t->duration = duration;
  return Add(std::move(t));
}

TweenHandle TweenManager::ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                                  double duration) {
  if (!getter || !setter) return {};
  auto t = std::make_unique<ValueTween<Color>>();
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->lerp = LerpColor;
  t->end = end;
  t->duration = duration;
  return Add(std::move(t));
}

// Linear easing keeps the timeline in step with real time. The length is 0 until items are added,
// so fill it before the next Advance or it finishes there.
TweenHandle TweenManager::Sequence() {
  auto t = std::make_unique<SequenceTween>();
  t->ease = Ease::Linear;
  return Add(std::move(t));
}

// Walks up the parents, because a child plays only while every sequence around it is alive. A
// child that reached its end still counts until its sequence ends.
bool TweenManager::IsPlaying(TweenHandle h) const {
  Tween* t = h.manager_ == this ? Resolve(h.handle_) : nullptr;
  for (; t; t = t->parent) {
    if (t->killed || !t->TargetAlive()) return false;
    if (!t->parent) return true;
  }
  return false;
}

int TweenManager::PlayingCount() const {
  int n = 0;
  for (auto& t : playing_) n += (t && !t->killed) ? 1 : 0;
  return n;
}

// On completion the end value is applied first, then the tween is marked killed and unregistered,
// and only then is onComplete called. A callback that kills it again therefore finds nothing to
// do.
void TweenManager::Finish(Tween& t, bool complete) {
  if (t.killed) return;
  if (complete && !t.parent && t.TargetAlive()) {
    t.Goto(t.FullDuration());
    if (t.killed) return;  // its OnUpdate killed it
  }
  t.killed = true;
  Unregister(t);
  if (complete && t.onComplete) {
    auto fn = std::move(t.onComplete);
    fn();
  }
}

bool TweenManager::Kill(TweenHandle h, bool complete) {
  Tween* t = h.manager_ == this ? Resolve(h.handle_) : nullptr;
  if (!t) return false;
  if (t->parent) {
    // Part of a sequence: it simply stops taking part; the sequence plays on.
    t->killed = true;
    return true;
  }
  Finish(*t, complete);
  return true;
}

// Collects handles before killing, since callbacks may grow playing_ or kill other matches. Tweens
// inside sequences are not searched.
int TweenManager::KillAllOf(const SceneObject* target, bool complete) {
  if (!target) return 0;
  Handle h = target->GetHandle();
  std::vector<TweenHandle> matches;
  for (auto& t : playing_)
    if (t && !t->killed && t->hasTarget && t->target.GetHandle() == h) matches.push_back({this, t->handle});
  int n = 0;
  for (auto& m : matches) n += Kill(m, complete) ? 1 : 0;
  return n;
}

void TweenManager::Advance() {
  const Clock& clock = engine_.GetClock();
  size_t n = playing_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = playing_[i].get();
    if (!t || t->killed) continue;
    if (!t->TargetAlive()) {
      t->killed = true;  // its object died: stop without callbacks
      Unregister(*t);
      continue;
    }
    t->position += t->unscaled ? clock.unscaledDeltaTime : clock.deltaTime;
    // The last step is cut to the exact length: at position 1.02 of a 1 second tween, Goto
    // receives 1.
    bool ends = !t->Infinite() && t->position >= t->FullDuration();
    t->Goto(ends ? t->FullDuration() : t->position);
    if (ends && !t->killed) {
      t->killed = true;
      Unregister(*t);
      if (t->onComplete) {
        auto fn = std::move(t->onComplete);
        fn();  // may create tweens: playing_ may grow, t stays valid (heap-held)
      }
    }
  }
  playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                [](const std::unique_ptr<Tween>& t) { return !t || t->killed; }),
                 playing_.end());
}

}  // namespace vk::engine
