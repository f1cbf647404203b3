#pragma once
// The tween objects behind TweenHandle; private to the engine.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween.h"

namespace vk::engine {

struct Tween {
  virtual ~Tween() = default;

  // Reads start values; called once, when the tween first passes its delay.
  virtual void Startup() {}
  // Sets the value for eased progress f of one loop.
  virtual void Apply(float f) = 0;
  virtual bool IsSequence() const { return false; }

  bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }
  bool Infinite() const { return loops < 0; }
  // Delay plus every loop; only meaningful for finite tweens.
  double FullDuration() const { return delay + duration * (loops < 0 ? 1 : loops); }
  // Puts the tween at `t` seconds from its own beginning (delay included).
  void Goto(double t);

  Handle handle;
  Tween* parent = nullptr;  // the sequence holding it, if any
  double delay = 0;
  double duration = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = TweenManager::kDefaultEase;
  bool unscaled = false;
  bool hasTarget = false;
  ObjectRef target;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  bool started = false;
  bool killed = false;
  double position = 0;  // seconds advanced, delay included (top-level tweens)
};

template <class T>
struct ValueTween : Tween {
  std::function<T()> getter;
  std::function<void(T)> setter;
  std::function<T(T start, T end, float f)> lerp;
  // Lets a rotation pick the shorter way once the start is known.
  std::function<T(T start, T end)> adjustEnd;
  T start{};
  T end{};
  void Startup() override {
    start = getter();
    if (adjustEnd) end = adjustEnd(start, end);
  }
  void Apply(float f) override { setter(lerp(start, end, f)); }
};

struct PunchTween : Tween {
  std::function<Vec3()> getter;
  std::function<void(Vec3)> setter;
  Vec3 start{};
  Vec3 punch{};
  int vibrato = 10;
  float elasticity = 1;
  void Startup() override { start = getter(); }
  void Apply(float f) override;
};

struct SequenceTween : Tween {
  struct Item {
    double at = 0;
    std::unique_ptr<Tween> tween;   // or
    std::function<void()> callback;
    bool done = false;              // callback fired / tween completed in this loop
  };
  std::vector<Item> items;
  double lastAppendAt = 0;
  int currentLoop = -1;
  bool IsSequence() const override { return true; }
  void Apply(float f) override;
  void ResetLoop();
};

}  // namespace vk::engine
