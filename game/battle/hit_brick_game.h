#pragma once
#include "battle/game_base.h"

namespace Vaskel {

// The hit-brick mode; until its bricks and runners exist it has the base's life.
class HitBrickGame : public GameBase {
 public:
  HitBrickGame() : GameBase(Vaskel::GameMode::HitBrickMode) {}
  Vaskel::GameMode GameMode() const override { return Vaskel::GameMode::HitBrickMode; }

 protected:
  bool UsesStackEvents() const override { return true; }
};

}  // namespace Vaskel
