#pragma once
#include "battle/game_base.h"

namespace Vaskel {

// The match race: five roads, the map and level entities play it; the mode object counts down, registers the finish line, runs the victory camera and clears up.
class PassLevelGame : public GameBase {
 public:
  PassLevelGame() : GameBase(Vaskel::GameMode::MatchMode) {}
  Vaskel::GameMode GameMode() const override { return Vaskel::GameMode::MatchMode; }
};

}  // namespace Vaskel
