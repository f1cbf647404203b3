#pragma once
#include "battle/game_base.h"

namespace Vaskel {

// The pursuit: one road, one robot chasing; played by the map and level entities like the match.
class SurvivalGame : public GameBase {
 public:
  SurvivalGame() : GameBase(Vaskel::GameMode::PursuiMode) {}
  Vaskel::GameMode GameMode() const override { return Vaskel::GameMode::PursuiMode; }
};

}  // namespace Vaskel
