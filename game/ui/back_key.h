#pragma once
#include "engine/component.h"

namespace Vaskel {

// The phone's back key (Escape on the desktop): answers an open question with no,
// closes the top pop-up (the settlement goes home), asks in a race whether to leave
// it, leaves the shop and the growth screen for home, and on the home screen and the
// loading screen asks whether to quit.
class BackKey : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "BackKey"; }
  static constexpr const char* LeaveRaceQuestion = "退出比赛？";
  static constexpr const char* QuitQuestion = "退出游戏？";

  void Update() override;
  // What one press of the key does.
  static void OnBack();
  // Pauses a running race and asks whether to leave it, as the race's pause button
  // does; false (nothing asked) outside a running race.
  static bool AskLeaveRace();
};

}  // namespace Vaskel
