#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"
#include "util/share_wait.h"

using namespace Vaskel;
using vk::engine::Routine;

namespace {

struct Owner : vk::engine::Component {};

Routine WaitThenMark(double seconds, std::vector<int64_t>& frames, vk::engine::Engine& engine) {
  co_await ShareWait::ForSeconds(seconds);
  frames.push_back(engine.GetClock().frameCount);
}

TEST(ShareWait, SameLengthSameObject) {
  EXPECT_EQ(&ShareWait::ForSeconds(0.5), &ShareWait::ForSeconds(0.5));
  EXPECT_NE(&ShareWait::ForSeconds(0.5), &ShareWait::ForSeconds(0.25));
  EXPECT_EQ(&ShareWait::ForRealtime(1.0), &ShareWait::ForRealtime(1.0));
  EXPECT_DOUBLE_EQ(ShareWait::ForSeconds(0.5).seconds, 0.5);
  EXPECT_EQ(&ShareWait::EndOfFrame(), &ShareWait::EndOfFrame());
}

TEST(ShareWait, RoutinesSharingAWaitKeepTheirOwnDeadlines) {
  vk::engine::Engine engine;
  auto* owner = engine.GetScene().CreateObject("Owner")->AddComponent<Owner>();
  std::vector<int64_t> early, late;
  // The first routine starts waiting one second at frame 0; the second starts on the
  // same shared object 30 frames later. A wait that stored its deadline would let the
  // second restart the first's second, or end the second early.
  vk::engine::StartRoutine(*owner, WaitThenMark(1.0, early, engine));
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
  vk::engine::StartRoutine(*owner, WaitThenMark(1.0, late, engine));
  for (int i = 0; i < 120 && late.empty(); ++i) engine.Tick(1.0 / 60);
  ASSERT_EQ(early.size(), 1u);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_NEAR(static_cast<double>(early[0]), 60, 2);
  EXPECT_NEAR(static_cast<double>(late[0] - early[0]), 30, 2);
}

}  // namespace
