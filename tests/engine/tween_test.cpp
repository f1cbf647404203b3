/*
 * Checks the easing curves on their own and then the tweens that use them to move values over
 * time. A tween reads its start through a getter or a transform, and each engine Tick writes the
 * next value back. Tests therefore set a start, build a tween with chained setters, run a known
 * number of frames and compare with a value worked out by hand. Later tests cover sequences,
 * killing, callbacks that change the set of running tweens, and stopped game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/tween.h"

using namespace vk::engine;

namespace {

// The two ends matter most: a curve that missed 0 or 1 would make a tween jump on its first frame
// or stop beside its target.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  const Ease all[] = {Ease::Linear,    Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,  Ease::OutSine,   Ease::InOutSine,
                      Ease::InBack,    Ease::OutBack,  Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};
  for (Ease e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
    EXPECT_FLOAT_EQ(Evaluate(e, -3), 0);  // out-of-range progress is clamped
    EXPECT_FLOAT_EQ(Evaluate(e, 7), 1);
    // Continuous near the ends: no jump on the last frame.
    EXPECT_NEAR(Evaluate(e, 0.999f), 1, 0.02);
  }
}

TEST(Easing, ShapesOfTheCurves) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Worked values: InQuad is 0.5 squared = 0.25 and OutQuad its mirror, 1 - 0.25 = 0.75. InOutQuad
  // at 0.25 is 2 * 0.0625 = 0.125. OutCubic is 1 - 0.125 = 0.875, and OutSine at one half is the
  // sine of 45 degrees.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f}, {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InOutSine, 0.5f, 0.5f},
  };
  for (auto c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5);
  }
  // The back curves overshoot: OutBack passes 1 before settling, InBack dips below 0.
  float peak = 0;
  // Samples the inside of the curve in steps of 0.01. The ends are left out because they are fixed
  // at 0 and 1.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0);
  // Bounce stays within [0, 1] and touches 1 at its bounces.
  for (int i = 0; i <= 100; ++i) {
    float v = Evaluate(Ease::OutBounce, i / 100.0f);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1.0001f);
  }
  // The first bounce lands at 1 / 2.75, about 0.364 of the way, where the curve touches 1 for the
  // first time.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1, 1e-5);
  Ease parsed;
  EXPECT_TRUE(ParseEase("OutBack", parsed));
  EXPECT_EQ(parsed, Ease::OutBack);
  // Names are matched with their case, so a lower-case b is refused.
  EXPECT_FALSE(ParseEase("Outback", parsed));
}

// The order of the members matters: each of the later three is initialised from an earlier one. tr
// refers into obj and is good for as long as that object lives.
struct TweenFixture : ::testing::Test {
  Engine engine;
  TweenManager& tweens = engine.Service<TweenManager>();
  SceneObject* obj = engine.GetScene().CreateObject("Obj");
  Transform& tr = obj->GetTransform();
  // The default step of 1/8 s is exact in binary and below the clock's frame cap, so eight frames
  // make exactly one second.
  void Frames(int n, double step = 0.125) {
    for (int i = 0; i < n; ++i) engine.Tick(step);
  }
};

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TweenFixture, MoveReadsItsStartWhenItStartsAndEndsExactly) {
  tr.SetPosition({1, 0, 0});
  bool done = false;
  TweenHandle h = tweens.Move(*obj, {3, 0, 0}, 0.5).SetEase(Ease::Linear).SetDelay(0.25).OnComplete([&] { done = true; });
  tr.SetPosition({2, 0, 0});  // moved before the delay ran out: the tween starts from here
  // Two frames use up the 0.25 s delay and leave the object where it was put.
  Frames(2);
  ExpectVec(tr.Position(), {2, 0, 0});
  Frames(2);  // 0.25 s into 0.5 s
  ExpectVec(tr.Position(), {2.5f, 0, 0});
  EXPECT_TRUE(h.IsPlaying());
  // Six frames in all are 0.75 s, the delay plus the whole duration, so the target is reached
  // exactly and the handle goes dead.
  Frames(2);
  ExpectVec(tr.Position(), {3, 0, 0});
  EXPECT_TRUE(done);
  EXPECT_FALSE(h.IsPlaying());
  h.SetEase(Ease::InQuad).OnComplete(nullptr);  // a dead handle's setters are harmless
}

TEST_F(TweenFixture, LoopsRestartAndYoyo) {
  struct Case {
    LoopType type;
    float afterOneAndHalf;  // value 1.5 loops in
    float atEnd;
  };
  // Half-way through the second loop both types stand at 5, one rising from 0 and the other
  // falling from 10. What tells them apart is the end: Restart stops at 10, Yoyo is back at 0.
  const Case cases[] = {{LoopType::Restart, 5, 10}, {LoopType::Yoyo, 5, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float v = 0;
    // Getter and setter share v, so the start is whatever v holds when the tween begins, here 0.
    tweens.To([&] { return v; }, [&](float x) { v = x; }, 10, 0.5).SetEase(Ease::Linear).SetLoops(2, c.type);
    // Six frames are 0.75 s, or one and a half loops of 0.5 s.
    Frames(6);
    EXPECT_NEAR(v, c.afterOneAndHalf, 1e-4);
    Frames(2);
    EXPECT_NEAR(v, c.atEnd, 1e-4);
    EXPECT_EQ(tweens.PlayingCount(), 0);
  }
}

TEST_F(TweenFixture, PunchOscillatesAndReturnsToTheStart) {
  tr.SetLocalScale({1, 1, 1});
  bool done = false;
  tweens.PunchScale(*obj, {0.3f, 0.3f, 0.3f}, 0.3, 10, 1).OnComplete([&] { done = true; });
  float maxS = 1, minS = 1;
  // 17 frames of 1/60 s come to 0.283 s, just short of the 0.3 s duration, so the extremes are
  // taken while the punch still runs. The longer frame after the loop finishes it.
  for (int i = 0; i < 17; ++i) {
    engine.Tick(1.0 / 60);
    maxS = std::max(maxS, tr.LocalScale().x);
    minS = std::min(minS, tr.LocalScale().x);
  }
  EXPECT_GT(maxS, 1.1f);
  EXPECT_LT(minS, 0.95f);   // elasticity 1 swings past the start
  EXPECT_LE(maxS, 1.3001f);  // never beyond the punch
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(tr.LocalScale(), (Vec3{1, 1, 1}));  // exactly back

  // Elasticity 0 never goes below the start.
  tweens.PunchPosition(*obj, {0, 1, 0}, 0.5, 10, 0);
  float lowest = 0;
  // 40 frames last 0.667 s and so run past the 0.5 s punch, which lets the loop cover its end as
  // well.
  for (int i = 0; i < 40; ++i) {
    engine.Tick(1.0 / 60);
    lowest = std::min(lowest, tr.LocalPosition().y);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_EQ(tr.LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(TweenFixture, RotateTakesTheShorterWay) {
  tr.SetEulerAngles({0, 350, 0});
  tweens.Rotate(*obj, {0, 10, 0}, 0.5).SetEase(Ease::Linear);
  Frames(2);
  // Half-way from 350 to 370 is 360, i.e. 0; the long way round would pass 180.
  Vec3 fwd = tr.Forward();
  EXPECT_NEAR(fwd.z, 1, 1e-3);
  Frames(2);
  // At a yaw of 10 degrees the forward vector has x = sin 10, about 0.174. A turn that ended on
  // the wrong side would show a negative x.
  EXPECT_NEAR(tr.Forward().x, std::sin(10 * kDeg2Rad), 1e-3);
}

TEST_F(TweenFixture, SequenceAppendJoinInsertIntervalAndCallback) {
  auto* other = engine.GetScene().CreateObject("Other");
  std::vector<std::string> log;
  TweenHandle seq = tweens.Sequence();
  // Append places a part at the current end, Join beside the part before it, Insert at a given
  // time. The timeline is: move and scale from 0 to 0.25, callback at 0.25, pause until 0.5,
  // second move until 0.75. The inserted move runs from 0 to 1.0 and outlasts the rest, so the
  // sequence completes at 1.0 and not at 0.75.
  seq.Append(tweens.LocalMove(*obj, {1, 0, 0}, 0.25).SetEase(Ease::Linear))
      .Join(tweens.Scale(*obj, {2, 2, 2}, 0.25).SetEase(Ease::Linear))
      .AppendCallback([&] { log.push_back("cb@" + std::to_string(engine.GetClock().time)); })
      .AppendInterval(0.25)
      .Append(tweens.LocalMove(*obj, {1, 1, 0}, 0.25).SetEase(Ease::Linear).OnComplete([&] { log.push_back("move2"); }))
      .Insert(0, tweens.LocalMove(*other, {0, 0, 5}, 1.0).SetEase(Ease::Linear))
      .OnComplete([&] { log.push_back("seq"); });
  EXPECT_EQ(tweens.PlayingCount(), 1);  // the parts play as one sequence
  Frames(1);
  ExpectVec(tr.LocalPosition(), {0.5f, 0, 0});
  ExpectVec(tr.LocalScale(), {1.5f, 1.5f, 1.5f});
  // The second frame ends at 0.25, where the callback sits. The text shows 0.250000 because
  // std::to_string prints six decimals.
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"cb@0.250000"}));
  Frames(2);  // the interval: nothing moves
  ExpectVec(tr.LocalPosition(), {1, 0, 0});
  Frames(1);
  ExpectVec(tr.LocalPosition(), {1, 0.5f, 0});  // the second move starts from where the first ended
  Frames(1);
  ExpectVec(tr.LocalPosition(), {1, 1, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"cb@0.250000", "move2"}));
  // Frames seven and eight bring the clock to 1.0, where the inserted move ends and the sequence
  // reports completion last.
  Frames(2);
  ExpectVec(other->GetTransform().LocalPosition(), {0, 0, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"cb@0.250000", "move2", "seq"}));
  EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(TweenFixture, KillCompleteAndTargetDeath) {
  float v = 0;
  bool done = false;
  TweenHandle h = tweens.To([&] { return v; }, [&](float x) { v = x; }, 4, 1).OnComplete([&] { done = true; });
  Frames(1);
  // Kill stops the tween where it is and does not call OnComplete. It returns whether something
  // was stopped, so the second call gives false.
  EXPECT_TRUE(tweens.Kill(h));
  EXPECT_FALSE(done);
  EXPECT_FALSE(tweens.Kill(h));
  float stopped = v;
  // Eight frames are a full second, the whole duration, so a tween that had survived would have
  // changed v by now.
  Frames(8);
  EXPECT_EQ(v, stopped);

  h = tweens.To([&] { return v; }, [&](float x) { v = x; }, 4, 1).OnComplete([&] { done = true; });
  Frames(1);
  // Unlike Kill, Complete jumps to the end value and calls OnComplete right away, without waiting
  // for a Tick.
  h.Complete();
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(done);

  // KillAllOf reaches every tween tied to the object; an object's death stops its tweens silently.
  auto* a = engine.GetScene().CreateObject("A");
  done = false;
  tweens.Move(*a, {5, 5, 5}, 1);
  tweens.Scale(*a, {5, 5, 5}, 1);
  // This tween works on a plain float and knows no object, so SetTarget is what ties it to a and
  // makes it count among the three.
  tweens.To([&] { return v; }, [&](float x) { v = x; }, 0, 1).SetTarget(a).OnComplete([&] { done = true; });
  EXPECT_EQ(tweens.KillAllOf(a), 3);
  TweenHandle m = tweens.Move(*a, {5, 5, 5}, 1).OnComplete([&] { done = true; });
  Frames(1);
  engine.GetScene().Destroy(a);
  // Ten frames are 1.25 s, longer than the tween, so a completion that ignored the object's death
  // would have set done.
  Frames(10);
  EXPECT_FALSE(m.IsPlaying());
  EXPECT_FALSE(done);
}

TEST_F(TweenFixture, CallbacksMayCreateAndKillTweens) {
  float a = 0, b = 0;
  TweenHandle second;
  // Lasts 10 s, so that it is sure to be running still when the callback below kills it.
  TweenHandle victim = tweens.To([&] { return b; }, [&](float x) { b = x; }, 100, 10);
  // Finishes in the second frame. Its callback then removes one tween and adds another while the
  // manager is still in its update.
  tweens.To([&] { return a; }, [&](float x) { a = x; }, 1, 0.25).OnComplete([&] {
    victim.Kill();
    second = tweens.To([&] { return a; }, [&](float x) { a = x; }, 0, 0.25).SetEase(Ease::Linear);
  });
  TweenHandle selfKiller;
  int updates = 0;
  // Kills itself from its own update call. The count must stay at 1 although a second frame
  // follows.
  selfKiller = tweens.To([] { return 0.f; }, [](float) {}, 1, 5).OnUpdate([&] {
    ++updates;
    selfKiller.Kill();
  });
  Frames(2);
  EXPECT_EQ(a, 1);  // the new tween waits for the next frame
  EXPECT_FALSE(victim.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_EQ(updates, 1);
  // Two more frames cover the new tween's 0.25 s and bring a back from 1 to 0.
  Frames(2);
  EXPECT_NEAR(a, 0, 1e-6);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileGameTimeIsStopped) {
  engine.GetClock().timeScale = 0;
  float scaled = 0, unscaled = 0;
  tweens.To([&] { return scaled; }, [&](float x) { scaled = x; }, 1, 0.5);
  tweens.To([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1, 0.5).SetUnscaled();
  // Four frames add 0.5 s of unscaled time, the whole duration, while scaled time stays at 0.
  Frames(4);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenFixture, ColorAndZeroDurationTweens) {
  Color c{1, 1, 1, 1};
  tweens.ToColor([&] { return c; }, [&](Color x) { c = x; }, Color{0, 0, 0, 0}, 0.5).SetEase(Ease::Linear);
  // 0.25 s of 0.5 s is half-way, so alpha, which is tweened along with the colour channels, has
  // gone from 1 to 0.5.
  Frames(2);
  EXPECT_NEAR(c.a, 0.5f, 1e-5);
  Vec3 v{};
  bool done = false;
  // With no duration there is nothing to interpolate: the first frame must write the target itself
  // and still report completion.
  tweens.ToVec3([&] { return v; }, [&](Vec3 x) { v = x; }, {1, 2, 3}, 0).OnComplete([&] { done = true; });
  Frames(1);
  EXPECT_EQ(v, (Vec3{1, 2, 3}));
  EXPECT_TRUE(done);
}

}  // namespace
