#pragma once
// The built-in debugger's switch. The game's registry names it; the game never opens
// a debugger window, so only the active flag exists.
#include "framework/framework_component.h"

namespace vk::fw {

class DebuggerComponent : public FrameworkComponent {
 public:
  bool ActiveWindow() const { return active_; }
  void SetActiveWindow(bool active) { active_ = active; }

 private:
  bool active_ = false;
};

}  // namespace vk::fw
