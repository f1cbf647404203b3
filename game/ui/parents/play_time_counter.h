#pragma once
#include "engine/component.h"

namespace Vaskel {

// Counts the child's active play into ParentService: time on the game's screens and in
// battles after start-up, not while the game is in the background, nor while the rest
// screen or the parents' own screens are up. Once the day's limit is used up it puts
// the rest screen over whatever is showing outside a battle; a battle in progress ends
// normally first (the settlement then leads home).
class PlayTimeCounter : public vk::engine::Component {
 public:
  static constexpr double CheckInterval = 0.5;
  const char* TypeName() const override { return "PlayTimeCounter"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool Counting() const;
  void EnforceLimit();

  double last_ = -1;
  double nextCheck_ = 0;
  double pending_ = 0;
  bool paused_ = false;
  int wakeId_ = 0;
};

// True while the day's limit says the child should rest: the settlement leads home
// instead of into another battle.
bool RestIsDue();

}  // namespace Vaskel
