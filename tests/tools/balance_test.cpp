#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "balance_sim.h"

namespace Vaskel::balance {
namespace {

// A short balance run on the shipped tables: a few fresh profiles per child, so the
// robots' pace cannot drift far from what the children can win unnoticed. The full
// measurement with its tighter aims is docs/balance.md.
class ShortBalanceRun : public ::testing::TestWithParam<std::tuple<GameMode, size_t>> {};

TEST_P(ShortBalanceRun, TheChildWinsItsShare) {
  constexpr int kSeeds = 3, kBattles = 12;
  const auto [mode, c] = GetParam();
  struct Aim {
    double minWins;
    int maxLossRun;
  };
  // Looser than the measured aims (40 %, 70 %, 85 %): three seeds are few.
  const Aim aims[] = {{0.3, 4}, {0.55, 4}, {0.7, 3}};
  const auto& children = TunedChildren();
  ASSERT_EQ(children.size(), 3u);
  SCOPED_TRACE(children[c].name);
  std::vector<RunResult> runs;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    runs.push_back(PlayRun(mode, children[c], seed, kBattles, PINYINRUN_PACKAGE_DIR));
    ASSERT_EQ(runs.back().places.size(), static_cast<size_t>(kBattles)) << "a battle never settled, seed " << seed;
  }
  const Summary s = Summarise(runs);
  EXPECT_GE(s.WinShare(), aims[c].minWins);
  EXPECT_LE(s.longestLossRun, aims[c].maxLossRun);
  EXPECT_GT(s.minLevelReached, 1) << "every child gets past the first level";
}

std::string CaseName(const ::testing::TestParamInfo<ShortBalanceRun::ParamType>& info) {
  static const char* const kAges[] = {"Four", "Six", "Eight"};
  static const char* const kModes[] = {"", "Match", "Pursuit", "HitBrick", "Stack"};
  return std::string(kModes[static_cast<int>(std::get<0>(info.param))]) + kAges[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(ModesAndChildren, ShortBalanceRun,
                         ::testing::Combine(::testing::Values(GameMode::MatchMode, GameMode::PursuiMode,
                                                              GameMode::HitBrickMode, GameMode::StackMode),
                                            ::testing::Values(size_t{0}, size_t{1}, size_t{2})),
                         CaseName);

}  // namespace
}  // namespace Vaskel::balance
