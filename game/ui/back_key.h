#pragma once
#include "engine/component.h"

namespace Vaskel {

// The phone's back key (Escape on the desktop): answers an open question with no,
// closes the top pop-up, asks in a race whether to leave it and on the home screen
// whether to quit.
class BackKey : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "BackKey"; }
  static constexpr const char* LeaveRaceQuestion = "退出比赛？";
  static constexpr const char* QuitQuestion = "退出游戏？";

  void Update() override;
  // What one press of the key does.
  static void OnBack();
};

}  // namespace Vaskel
