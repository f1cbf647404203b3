#pragma once
#include "framework/event_pool.h"

namespace Vaskel {

enum class UiChangeType {
  Currency = 0,
  Keys = 1,
  HeroChange = 2,
  StartGame = 3,
  UnlockingSkin = 4,
  ExpChange = 5,
};

// Tells open screens that a value they show changed in the profile.
class UIChangeEventArgs : public vk::fw::GameEventArgs {
 public:
  VK_EVENT_ID()
  UIChangeEventArgs() = default;
  explicit UIChangeEventArgs(UiChangeType type) : uiChangeType(type) {}
  UiChangeType uiChangeType = UiChangeType::Currency;
};

}  // namespace Vaskel
