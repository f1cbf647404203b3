#pragma once
#include <string>

namespace Vaskel {

// One runner's progress report; the runner number is its road number (player 1,
// robots 2 to 5).
struct GameRankData {
  int PlayerId = 0;
  std::string Name;
  int Score = 0;
  float distance = 0;
  int StepIndex = 0;
  int TotalSteps = 0;
  int Rank = 0;
  int HeroId = 0;
};

}  // namespace Vaskel
