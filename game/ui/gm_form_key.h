#pragma once
#include "engine/component.h"

namespace Vaskel {

// F12 opens the debug form, in a build that allows cheats (the configuration's
// IsDebugCheat, or --debug-cheat); elsewhere the key does nothing.
class GMFormKey : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "GMFormKey"; }
  static constexpr const char* Key = "F12";
  void Update() override;
};

}  // namespace Vaskel
