#pragma once
#include "battle/game_base.h"

namespace Vaskel {

// The stack mode; until its tower and water exist it has the base's life.
class StackGame : public GameBase {
 public:
  StackGame() : GameBase(Vaskel::GameMode::StackMode) {}
  Vaskel::GameMode GameMode() const override { return Vaskel::GameMode::StackMode; }

 protected:
  bool UsesStackEvents() const override { return true; }
};

}  // namespace Vaskel
