#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"

namespace {

// A seed names one run in every build: the draws are fixed numbers, not whatever a
// standard library's distribution makes of the generator (the desktop's and the
// browser's libraries differ there).
TEST(RandomReplay, ASeedGivesTheSameDrawsInEveryBuild) {
  vk::engine::Random::Seed(42);
  std::vector<int> ints;
  for (int i = 0; i < 4; ++i) ints.push_back(vk::engine::Random::Range(0, 100));
  for (int i = 0; i < 4; ++i) ints.push_back(vk::engine::Random::Range(-5, 5));
  ints.push_back(vk::engine::Random::Range(-2000000000, 2000000000));
  EXPECT_EQ(ints, (std::vector<int>{75, 63, 75, 13, 4, -5, 0, -2, -904503594}));
  EXPECT_FLOAT_EQ(vk::engine::Random::Value(), 6547659.0f / (1 << 24));
  EXPECT_FLOAT_EQ(vk::engine::Random::Value(), 207748.0f / (1 << 24));
}

TEST(RandomReplay, DrawsStayInTheirRangeAtTheExtremes) {
  vk::engine::Random::Seed(7);
  for (int i = 0; i < 2000; ++i) {
    const int wide = vk::engine::Random::Range(-2147483647 - 1, 2147483647);
    EXPECT_LT(wide, 2147483647);
    EXPECT_EQ(vk::engine::Random::Range(3, 4), 3);
    const float v = vk::engine::Random::Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
}

}  // namespace
