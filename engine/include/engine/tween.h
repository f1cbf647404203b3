#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/math.h"

namespace vk::engine {

class TweenManager;
struct Tween;

enum class LoopType { Restart, Yoyo };

// Names a tween. Setters chain and do nothing once the tween is gone, so code that
// keeps a handle to a finished tween can still call them safely:
//   tweens.Scale(*obj, Vec3::One(), 0.2).SetEase(Ease::OutBack).OnComplete([] { ... });
// A handle must not outlive the engine whose TweenManager issued it.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenManager* manager, Handle handle) : manager_(manager), handle_(handle) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(double seconds);
  // count -1 loops forever; Yoyo plays every second loop backwards.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // Advance by unscaled frame time, so the tween runs while game time is paused.
  TweenHandle& SetUnscaled(bool unscaled = true);
  // Ties the tween to an object: it stops silently when the object dies and
  // TweenManager::KillAllOf finds it. Transform tweens are tied to their object already.
  TweenHandle& SetTarget(SceneObject* target);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);

  // Sequence building; ignored (with a warning) on tweens that are not sequences. The
  // added tween becomes part of the sequence and stops playing on its own.
  TweenHandle& Append(TweenHandle tween);
  TweenHandle& Join(TweenHandle tween);  // starts with the last appended tween
  TweenHandle& Insert(double atSeconds, TweenHandle tween);
  TweenHandle& AppendInterval(double seconds);
  TweenHandle& AppendCallback(std::function<void()> fn);

  bool IsPlaying() const;
  void Kill(bool complete = false);
  void Complete();

  Handle Raw() const { return handle_; }
  explicit operator bool() const { return IsPlaying(); }
  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a.manager_ == b.manager_ && a.handle_ == b.handle_;
  }

 private:
  friend class TweenManager;
  Tween* Get() const;
  TweenManager* manager_ = nullptr;
  Handle handle_;
};

// Interpolates values over time in the Tweens phase. Start values are read when a tween
// starts (after its delay), so tweens queued in a sequence start from where the previous
// one left the object. Callbacks may create or kill tweens; tweens created during the
// Tweens phase are first advanced in the next frame.
class TweenManager : public EngineService {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;

  static constexpr Ease kDefaultEase = Ease::OutQuad;

  TweenHandle Move(SceneObject& target, Vec3 worldEnd, double duration);
  TweenHandle LocalMove(SceneObject& target, Vec3 localEnd, double duration);
  TweenHandle Scale(SceneObject& target, Vec3 localEnd, double duration);
  // Euler degrees, world rotation; each axis takes the shorter way round.
  TweenHandle Rotate(SceneObject& target, Vec3 endEuler, double duration);
  TweenHandle LocalRotate(SceneObject& target, Vec3 endEuler, double duration);
  // A damped oscillation around the start that ends exactly at the start. `vibrato` is
  // oscillations per second (at least one over the tween); `elasticity` in [0, 1] scales
  // the swings past the start opposite to `punch` (0: never past the start).
  TweenHandle PunchPosition(SceneObject& target, Vec3 punch, double duration, int vibrato = 10,
                            float elasticity = 1);
  TweenHandle PunchScale(SceneObject& target, Vec3 punch, double duration, int vibrato = 10,
                         float elasticity = 1);
  TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, double duration);
  TweenHandle ToVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, double duration);
  TweenHandle ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      double duration);
  // An empty sequence (linear ease); fill it with TweenHandle::Append and friends.
  TweenHandle Sequence();

  // With complete: jump to the end value and run OnComplete. False when not playing.
  bool Kill(TweenHandle tween, bool complete = false);
  bool Complete(TweenHandle tween) { return Kill(tween, true); }
  // Kills the playing tweens tied to the object; returns how many.
  int KillAllOf(const SceneObject* target, bool complete = false);
  bool IsPlaying(TweenHandle tween) const;
  int PlayingCount() const;

  // Internal: the tween behind a handle, nullptr once it ended.
  Tween* Resolve(Handle handle) const;
  Handle Register(Tween* tween);
  void Unregister(Tween& tween);

 private:
  TweenHandle Add(std::unique_ptr<Tween> tween);
  void Advance();
  void Finish(Tween& tween, bool complete);
  friend class TweenHandle;
  std::unique_ptr<Tween> TakeForSequence(Tween& tween);

  struct Slot {
    Tween* ptr = nullptr;
    uint32_t generation = 1;
  };
  Engine& engine_;
  int hookId_ = 0;
  int wakeId_ = 0;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<std::unique_ptr<Tween>> playing_;
  bool advancing_ = false;
};

}  // namespace vk::engine
