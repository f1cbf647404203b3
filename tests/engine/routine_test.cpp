/*
 * Checks how coroutine routines advance with the engine's frames: when each kind of wait ends,
 * what stops a routine, and what its handle reports afterwards. The fixture holds an engine, an
 * object whose component owns the routines, and a log that routines append to, so tests can
 * compare the exact order of events. Time moves through calls to Tick with chosen steps, so no
 * test sleeps. A routine runs up to its first wait inside Start, and later parts run during ticks.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics_clock.h"
#include "engine/routine.h"

using namespace vk::engine;

namespace {

constexpr double kStep = 1.0 / 60;

// Has no behaviour of its own; it gives routines an owner that can be deactivated or destroyed.
struct Host : Component {};

// The order of the members matters: obj, host and routines are initialised from the ones declared
// above them, starting with engine.
struct RoutineFixture : ::testing::Test {
  Engine engine;
  SceneObject* obj = engine.GetScene().CreateObject("Host");
  Host* host = obj->AddComponent<Host>();
  RoutineScheduler& routines = engine.Service<RoutineScheduler>();
  std::vector<std::string> log;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }
};

Routine Steps(std::vector<std::string>& log, const Clock& clock) {
  log.push_back("start@" + std::to_string(clock.time));
  co_await NextFrame{};
  log.push_back("next@" + std::to_string(clock.time));
  co_await WaitForSeconds{0.25};
  log.push_back("wait@" + std::to_string(clock.time));
}

TEST_F(RoutineFixture, FirstStepRunsInsideStartThenWaitsResumeOnLaterFrames) {
  RoutineHandle h = routines.Start(*host, Steps(log, engine.GetClock()));
  EXPECT_EQ(log, (std::vector<std::string>{"start@0.000000"}));
  EXPECT_TRUE(routines.IsRunning(h));
  engine.Tick(0.125);
  EXPECT_EQ(log.back(), "next@0.125000");
  // The wait of 0.25 s began at 0.125 s, so its deadline is 0.375 s. This tick reaches 0.25 s and
  // adds nothing; the next one reaches the deadline. Steps of 0.125 are exact in binary, so no
  // rounding blurs the result.
  engine.Tick(0.125);
  EXPECT_EQ(log.size(), 2u);
  engine.Tick(0.125);
  EXPECT_EQ(log.back(), "wait@0.375000");
  EXPECT_FALSE(routines.IsRunning(h));
}

struct StartsInStart : Component {
  std::vector<std::string>* log;
  explicit StartsInStart(std::vector<std::string>* l) : log(l) {}
  void Start() override {
    // The lambda captures nothing and takes its state as parameters. Parameters are kept in the
    // coroutine frame, while captures would stay in the temporary closure, which is gone when the
    // routine resumes.
    StartRoutine(*this, [](std::vector<std::string>& l, const Clock& c) -> Routine {
      l.push_back("first@" + std::to_string(c.frameCount));
      co_await NextFrame{};
      l.push_back("next@" + std::to_string(c.frameCount));
      co_await WaitForSeconds{0};
      l.push_back("zero@" + std::to_string(c.frameCount));
    }(*log, GetEngine().GetClock()));
  }
};

TEST_F(RoutineFixture, WaitsBegunDuringAFrameNeverEndInThatFrame) {
  obj->AddComponent<StartsInStart>(&log);
  Frames(3);
  // Even a wait of zero seconds costs a frame: each co_await moves the next entry to the following
  // frame number.
  EXPECT_EQ(log, (std::vector<std::string>{"first@0", "next@1", "zero@2"}));
}

// The wait object is taken by reference, so it must outlive the routine, while name is a copy held
// in the coroutine frame.
Routine WaitShared(const WaitForSeconds& wait, std::vector<std::string>& log, std::string name) {
  co_await wait;
  log.push_back(name);
}

TEST_F(RoutineFixture, OneSharedWaitObjectGivesEachRoutineItsOwnDeadline) {
  static const WaitForSeconds kHalf{0.5};
  routines.Start(*host, WaitShared(kHalf, log, "first"));
  Frames(15);  // 0.25 s later a second routine awaits the same object
  routines.Start(*host, WaitShared(kHalf, log, "second"));
  // After 31 frames, about 0.517 s, the first routine is past its 0.5 s. The second has waited 16
  // frames, about 0.267 s, and needs the 15 frames below to get there.
  Frames(16);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  Frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

Routine Timed(std::vector<std::string>& log) {
  co_await WaitForSecondsRealtime{0.5};
  log.push_back("real");
}
Routine GameTimed(std::vector<std::string>& log) {
  co_await WaitForSeconds{0.5};
  log.push_back("game");
}

TEST_F(RoutineFixture, RealtimeWaitIgnoresTimeScale) {
  // With a scale of 0 game time stands still, so 31 frames end just the realtime wait. The game
  // wait needs its own half second after the scale returns to 1.
  engine.GetClock().timeScale = 0;
  routines.Start(*host, Timed(log));
  routines.Start(*host, GameTimed(log));
  Frames(31);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  engine.GetClock().timeScale = 1;
  Frames(31);
  EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

struct PhaseProbe : Component {
  std::vector<std::string>* log;
  explicit PhaseProbe(std::vector<std::string>* l) : log(l) {}
  void LateUpdate() override { log->push_back("late"); }
};

Routine EndOfFrameTwice(std::vector<std::string>& log) {
  co_await WaitForEndOfFrame{};
  log.push_back("eof");
  co_await WaitForEndOfFrame{};
  log.push_back("eof");
}

TEST_F(RoutineFixture, EndOfFrameResumesAfterLateUpdateOncePerFrame) {
  obj->AddComponent<PhaseProbe>(&log);
  routines.Start(*host, EndOfFrameTwice(log));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"}));
  Frames(1);
  // The second wait begins during the end-of-frame phase and must not end in that same phase, or
  // the first frame would log "eof" twice.
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof", "late", "eof"}));
}

// Records the step counter at each resume, which shows the exact physics step that woke the
// routine.
Routine FixedSteps(std::vector<int64_t>& at, const Clock& clock, int n) {
  for (int i = 0; i < n; ++i) {
    co_await WaitForFixedUpdate{};
    at.push_back(clock.physicsSteps);
  }
}

TEST_F(RoutineFixture, PhysicsStepsFollowGameTimeAndWakeFixedWaits) {
  // 0.02 s steps over 1/60 s frames: 5 steps in 6 frames, with one frame stepless.
  std::vector<int64_t> perFrame;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    perFrame.push_back(engine.GetClock().physicsSteps);
  }
  // Game time after each frame is about 0.017, 0.033, 0.05, 0.067, 0.083 and 0.1 s, and the count
  // is how many whole 0.02 s steps fit into it.
  EXPECT_EQ(perFrame, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
  // A long frame runs several steps; a fixed wait resumes after exactly one of them.
  std::vector<int64_t> at;
  routines.Start(*host, FixedSteps(at, engine.GetClock(), 3));
  engine.Tick(0.1);
  // The 0.1 s tick adds five steps to the five already run. The routine wakes in steps 6, 7 and 8,
  // then ends while steps 9 and 10 still run.
  EXPECT_EQ(engine.GetClock().physicsSteps, 10);
  EXPECT_EQ(at, (std::vector<int64_t>{6, 7, 8}));
}

TEST(PhysicsClock, ZeroStepRunsNothingAndTimeScaleSlowsSteps) {
  Engine engine;
  engine.Service<PhysicsClock>();
  // A step length of zero could never use up the elapsed time, so it has to mean no steps at all.
  engine.GetClock().fixedDeltaTime = 0;
  engine.Tick(0.1);
  EXPECT_EQ(engine.GetClock().physicsSteps, 0);
  engine.GetClock().fixedDeltaTime = 0.02;
  engine.GetClock().timeScale = 0.5;
  for (int i = 0; i < 10; ++i) engine.Tick(0.02);
  // Ten ticks of 0.02 s at half speed make 0.1 s of game time, which is five steps. The 0.1 s that
  // passed while the step was zero must not be caught up later, as that would add five more.
  EXPECT_EQ(engine.GetClock().physicsSteps, 5);
}

// Counts live objects through an outside counter. Copying is deleted, because a copy would lower
// the counter on destruction without having raised it.
struct Tracked {
  int* alive;
  explicit Tracked(int* a) : alive(a) { ++*alive; }
  Tracked(const Tracked&) = delete;
  ~Tracked() { --*alive; }
};

// The local sits in the coroutine frame across the wait, so the counter returns to 0 only when the
// routine finishes or its frame is destroyed.
Routine HoldsLocal(int* alive, bool* resumed) {
  Tracked t(alive);
  co_await WaitForSeconds{1};
  *resumed = true;
}

TEST_F(RoutineFixture, OwnerDeathOrDeactivationStopsAndFreesTheFrame) {
  struct Case {
    const char* what;
    void (*end)(RoutineFixture&, SceneObject*);
  };
  const Case cases[] = {
      {"destroy", [](RoutineFixture& f, SceneObject* o) { f.engine.GetScene().Destroy(o); }},
      {"deactivate", [](RoutineFixture&, SceneObject* o) { o->SetActive(false); }},
      {"deactivate parent", [](RoutineFixture&, SceneObject* o) { o->Parent()->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* parent = engine.GetScene().CreateObject("Parent");
    auto* child = engine.GetScene().CreateObject("Child", parent);
    auto* owner = child->AddComponent<Host>();
    // The destroy case may free the child, so later code goes through this reference, not the raw
    // pointer.
    ObjectRef childRef(child);
    int alive = 0;
    bool resumed = false;
    RoutineHandle h = routines.Start(*owner, HoldsLocal(&alive, &resumed));
    EXPECT_EQ(alive, 1);
    // Two frames are far short of the 1 s wait, so the routine is still suspended when its owner
    // goes away.
    Frames(2);
    c.end(*this, child);
    Frames(1);
    EXPECT_FALSE(routines.IsRunning(h));
    EXPECT_EQ(alive, 0) << "the routine's locals must be destroyed";
    if (SceneObject* back = childRef.Get()) back->SetActive(true);  // coming back must not revive it
    parent->SetActive(true);
    // 90 frames are 1.5 s, well past the 1 s wait, so a routine that had survived would have set
    // resumed by now.
    Frames(90);
    EXPECT_FALSE(resumed);
  }
}

TEST_F(RoutineFixture, StaleHandlesStayStoppedAfterSlotReuse) {
  int alive = 0;
  bool resumed = false;
  RoutineHandle a = routines.Start(*host, HoldsLocal(&alive, &resumed));
  routines.Stop(a);
  // Stop frees the frame at once; no tick is needed before the local is gone.
  EXPECT_EQ(alive, 0);
  RoutineHandle b = routines.Start(*host, HoldsLocal(&alive, &resumed));
  // Both handles have the same index, so the index alone cannot tell the old routine from the new
  // one.
  EXPECT_EQ(a.index, b.index);
  EXPECT_FALSE(routines.IsRunning(a));
  EXPECT_TRUE(routines.IsRunning(b));
  routines.Stop(a);  // must not stop the routine now in that slot
  EXPECT_TRUE(routines.IsRunning(b));
  StopAllRoutines(*host);
  EXPECT_FALSE(routines.IsRunning(b));
  EXPECT_EQ(alive, 0);
}

Routine Child(std::vector<std::string>& log, double seconds) {
  log.push_back("child in");
  co_await WaitForSeconds{seconds};
  log.push_back("child out");
}

// Covers three ways to wait for another routine: through the handle of a running one, by awaiting
// a nested one directly, and through the handle of one that already finished inside Start.
Routine ParentByHandle(RoutineScheduler& s, Component& owner, std::vector<std::string>& log) {
  co_await s.Start(owner, Child(log, 0.1));
  log.push_back("parent after handle");
  co_await Child(log, 0.1);
  log.push_back("parent after nested");
  co_await s.Start(owner, [](std::vector<std::string>& l) -> Routine {
    l.push_back("instant");
    co_return;
  }(log));
  log.push_back("parent done");
}

TEST_F(RoutineFixture, WaitingForAnotherRoutineResumesWhenItEnds) {
  RoutineHandle h = routines.Start(*host, ParentByHandle(routines, *host, log));
  EXPECT_EQ(log, (std::vector<std::string>{"child in"}));
  // Seven frames are about 0.117 s, enough for the child's 0.1 s. The parent then goes on and
  // enters the nested child, which logs "child in" a second time.
  Frames(7);
  EXPECT_EQ(log, (std::vector<std::string>{"child in", "child out", "parent after handle", "child in"}));
  Frames(7);
  // Waiting on a routine that has already ended must not hang the parent, so "parent done" appears
  // as well.
  EXPECT_EQ(log, (std::vector<std::string>{"child in", "child out", "parent after handle", "child in", "child out",
                                           "parent after nested", "instant", "parent done"}));
  EXPECT_FALSE(routines.IsRunning(h));
}

// The handle comes by pointer because it does not exist until Start returns. The first wait gives
// the caller time to store it before it is used here.
Routine StopsItself(RoutineScheduler& s, RoutineHandle* self, std::vector<std::string>& log) {
  co_await NextFrame{};
  s.Stop(*self);
  log.push_back("after stop");  // a routine stopping itself ends at its next wait
  co_await NextFrame{};
  log.push_back("never");
}

TEST_F(RoutineFixture, RoutineMayStopItself) {
  RoutineHandle self;
  self = routines.Start(*host, StopsItself(routines, &self, log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after stop"}));
  EXPECT_FALSE(routines.IsRunning(self));
}

Routine Throws() {
  // Waiting first makes the exception leave the routine during a tick, not inside the call to
  // Start.
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(RoutineFixture, ExceptionEndsOnlyThatRoutine) {
  RoutineHandle bad = routines.Start(*host, Throws());
  RoutineHandle good = routines.Start(*host, GameTimed(log));
  // 40 frames are about 0.667 s, past the 0.5 s wait of the good routine. That it still logs shows
  // that the exception stopped neither the ticks nor the other routine.
  Frames(40);
  EXPECT_FALSE(routines.IsRunning(bad));
  EXPECT_FALSE(routines.IsRunning(good));
  EXPECT_EQ(log, (std::vector<std::string>{"game"}));
}

TEST_F(RoutineFixture, InactiveOwnerCannotStartRoutines) {
  obj->SetActive(false);
  int alive = 0;
  bool resumed = false;
  // Start still returns a handle, but one that is not running, and no local of the routine is left
  // alive.
  RoutineHandle h = routines.Start(*host, HoldsLocal(&alive, &resumed));
  EXPECT_FALSE(routines.IsRunning(h));
  EXPECT_EQ(alive, 0);
}

}  // namespace
