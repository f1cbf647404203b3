/*
 * Checks when timer callbacks run and when they must not: firing order, repeats, cancelling,
 * ownership and the choice between game time and real time. Tests add lambdas to the engine's
 * timer queue, advance the engine by fixed frames and compare what the lambdas logged. Nothing
 * fires inside AddTimer itself, so a result shows up after a Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/timer.h"

using namespace vk::engine;

namespace {

// The members are initialised in declaration order, so engine has to stay above timers, which
// binds to a service that lives in it.
struct TimerFixture : ::testing::Test {
  Engine engine;
  TimerQueue& timers = engine.Service<TimerQueue>();
  std::vector<std::string> log;
  // Quarter-second frames keep the due times exact in binary floating point.
  void Frames(int n) {
    // A quarter second also stays under the 1/3 s frame cap, so n frames advance unscaled time by
    // exactly n * 0.25.
    for (int i = 0; i < n; ++i) engine.Tick(0.25);
  }
};

TEST_F(TimerFixture, DueTimersFireInDueOrderThenCreationOrder) {
  timers.AddTimer(0.5, [&] { log.push_back("late"); });
  timers.AddTimer(0.25, [&] { log.push_back("early"); });
  timers.AddTimer(0.5, [&] { log.push_back("late2"); });
  TimerId one = timers.AddTimer(0.25, [&] { log.push_back("early2"); });
  // Without the higher cap the 0.5 s frame would be cut to 1/3 s, and the two timers due at 0.5
  // would not fire.
  engine.GetClock().maximumDeltaTime = 1;
  engine.Tick(0.5);  // all of them fall into one long frame
  EXPECT_EQ(log, (std::vector<std::string>{"early", "early2", "late", "late2"}));
  // A one-shot timer gives up its id by firing, so removing it afterwards reports false instead of
  // succeeding.
  EXPECT_FALSE(timers.IsActive(one));
  EXPECT_FALSE(timers.RemoveTimer(one));
}

TEST_F(TimerFixture, RepeatingTimerCatchesUpAndUsesItsInterval) {
  std::vector<double> at;
  // The callback reads the clock of the frame, not its own due time, which is why the firing due
  // at 0.375 records 0.5.
  TimerId id = timers.AddTimer(0.25, [&] { at.push_back(engine.GetClock().time); },
                               TimerOptions::Repeating(0.125));
  Frames(2);
  // Due at 0.25, then every 0.125: 0.375 and 0.5 both fall in the second frame.
  EXPECT_EQ(at, (std::vector<double>{0.25, 0.5, 0.5}));
  EXPECT_TRUE(timers.IsActive(id));
  EXPECT_TRUE(timers.RemoveTimer(id));
  Frames(2);
  EXPECT_EQ(at.size(), 3u);
}

TEST_F(TimerFixture, CallbacksMayCancelThemselvesOthersAndAddTimers) {
  TimerId self, victim;
  // Both ids are captured by reference because they are assigned after this lambda is built. The
  // victim has the same due time but was created later, so this callback runs first and can still
  // cancel it.
  self = timers.AddTimer(0.25, [&] {
    log.push_back("self");
    timers.RemoveTimer(self);
    timers.RemoveTimer(victim);
    timers.AddTimer(0, [&] { log.push_back("added"); });
  }, TimerOptions::Repeating());
  victim = timers.AddTimer(0.25, [&] { log.push_back("victim"); });
  Frames(1);
  // The timer added while firing waits for the next frame even though it is due.
  EXPECT_EQ(log, (std::vector<std::string>{"self"}));
  // The first of these frames fires the added one-shot. The other two show that neither the
  // cancelled repeat nor the victim comes back.
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "added"}));
  EXPECT_EQ(timers.ActiveCount(), 0);
}

TEST_F(TimerFixture, OwnedTimersDieWithTheirObject) {
  auto* a = engine.GetScene().CreateObject("A");
  auto* b = engine.GetScene().CreateObject("B");
  TimerId ta = timers.AddTimer(0.5, [&] { log.push_back("a"); }, TimerOptions().OwnedBy(a));
  timers.AddTimer(0.5, [&] { log.push_back("b"); }, TimerOptions().OwnedBy(b));
  timers.AddTimer(0.5, [&] { log.push_back("b2"); }, TimerOptions().OwnedBy(b));
  timers.AddTimer(0.5, [&] { log.push_back("free"); });
  // Two ways to lose owned timers: destroying a drops its timer, while b stays alive and has both
  // of its timers removed by owner. The timer without an owner is untouched.
  engine.GetScene().Destroy(a);
  timers.RemoveTimersOwnedBy(b);
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"free"}));
  EXPECT_FALSE(timers.IsActive(ta));
}

TEST_F(TimerFixture, RealTimeTimersRunWhileGameTimeIsStopped) {
  // With a scale of 0 game time never reaches 0.5, while real time gets there in the second of the
  // four frames.
  engine.GetClock().timeScale = 0;
  timers.AddTimer(0.5, [&] { log.push_back("real"); }, TimerOptions().RealTime());
  timers.AddTimer(0.5, [&] { log.push_back("game"); });
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
}

TEST_F(TimerFixture, ZeroIntervalRepeatFiresOncePerFrame) {
  int n = 0;
  // An interval of 0 is due again the moment it has fired, so catching up as other repeats do
  // would never end. It gets one call per frame instead.
  timers.AddTimer(0, [&] { ++n; }, TimerOptions::Repeating());
  Frames(3);
  EXPECT_EQ(n, 3);
}

TEST_F(TimerFixture, StaleIdDoesNotRemoveTheTimerInItsSlot) {
  TimerId old = timers.AddTimer(1, [] {});
  timers.RemoveTimer(old);
  TimerId now = timers.AddTimer(1, [&] { log.push_back("kept"); });
  // The slot index is the same for both timers, so the index alone cannot tell them apart and the
  // old id must be refused by the rest of its contents.
  EXPECT_EQ(old.index, now.index);
  EXPECT_FALSE(timers.RemoveTimer(old));
  // Four quarter-second frames reach exactly 1 s, when the surviving timer is due.
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

}  // namespace
