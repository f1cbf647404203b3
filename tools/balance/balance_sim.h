#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_event_data.h"

namespace Vaskel::balance {

// A simulated child at the keyboard: a steady pace, a delay after play begins, and a
// share of slips, each a wrong letter followed by the right one at the next beat.
struct Child {
  std::string name;
  double lettersPerSecond = 1;
  double delaySeconds = 1;
  double wrongShare = 0;
  // Each level, played on a win streak of one, should be won in at least this share of
  // seeds at this child's pace.
  double everyLevelAim = 0;
};

// The three children the game is tuned for.
const std::vector<Child>& TunedChildren();
// A new player in the first race of their life who looks for the first key a long
// while, then types slowly and without slips.
const Child& HesitatingNewPlayer();

// One child's run of battles in one mode from a fresh profile.
struct RunResult {
  std::vector<int> places;  // the settled place of each battle, in order
  int levelReached = 1;     // the mode's stored level after the run
};

struct Summary {
  int runs = 0;
  int battles = 0;
  int wins = 0;
  int longestLossRun = 0;           // over every run
  double meanLevelReached = 0;
  int minLevelReached = 0;
  std::map<int, int> places;        // place → battles
  // Battles played right after five or more wins in a row, and how many of them won.
  int afterFiveWins = 0, afterFiveWinsWon = 0;
  // Runs whose first battle was won, and runs that lost level 1 twice or more in a row
  // (a win goes on to the next level, so the level of a battle is 1 + the wins before it).
  int firstWon = 0, levelOneLossRuns = 0;
  double WinShare() const { return battles ? static_cast<double>(wins) / battles : 0; }
};

// Plays `battles` battles of `mode` for `child` from a fresh profile on the game's own
// sequence (a win goes on through the settlement's next level, a loss plays again),
// the whole game booted headless in this process with `seed`.
RunResult PlayRun(GameMode mode, const Child& child, uint64_t seed, int battles, const std::string& packageDir);

// Plays every level of the mode's table once with `child` on a win streak of one.
// Answers per level whether it was won.
std::vector<bool> PlayEveryLevel(GameMode mode, const Child& child, uint64_t seed, const std::string& packageDir);

Summary Summarise(const std::vector<RunResult>& runs);

}  // namespace Vaskel::balance
