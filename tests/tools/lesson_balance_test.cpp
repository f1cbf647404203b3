#include <gtest/gtest.h>

#include "lesson_sim.h"

namespace Vaskel::balance {
namespace {

// The lesson robots as tuned: the aims of the balance document's lesson rows hold on a
// short run of the shipped lessons.
TEST(LessonBalance, TheLessonRobotsLeaveEachChildItsShare) {
  std::string error;
  const auto lessons = LoadLessons(PINYINRUN_PACKAGE_DIR, error);
  ASSERT_FALSE(lessons.empty()) << error;
  const auto& children = TunedChildren();
  const auto four = PlayLessonRaces(children[0], lessons, 1, 10);
  EXPECT_GE(four.wins, four.races / 2) << "the four-year-old is first in at least half";
  EXPECT_LE(four.longestSeconds, 90);
  for (size_t c = 1; c < children.size(); ++c) {
    SCOPED_TRACE(children[c].name);
    const auto s = PlayLessonRaces(children[c], lessons, 1, 10);
    EXPECT_GE(s.wins, s.races * 95 / 100);
    EXPECT_LT(s.meanSeconds, four.meanSeconds);
  }
}

}  // namespace
}  // namespace Vaskel::balance
