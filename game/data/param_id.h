#pragma once

namespace Vaskel {

// The ids of the rows of the parameter table.
enum class ParamID : int {
  PID_AICorrectRate = 1,       // "low-high|low-high|low-high|low-high": robot accuracy per battle mode
  PID_PlayerMoveSpeed = 2,     // "s|s|s|s": run speed of the block runners per battle mode
  PID_FirstAICorrectRate = 3,  // robot accuracy in the first level of the match and hit-brick modes
  PID_LoseAICorrectRate = 4,   // robot accuracy after a battle not won
  PID_5WinAICorrectRate = 5,   // robot accuracy after more than four wins (the pursuit has its own)
  PID_Pursui5WinAICorrectRate = 6,  // the pursuit's robot accuracy after more than four wins
  PID_GrowSceneDailyGold = 601,  // gold the growth scene pays at most in one day
  PID_RewardVideoDailyCap = 602,  // rewarded videos each place pays at most in one day
};

}  // namespace Vaskel
