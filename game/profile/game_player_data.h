#pragma once
#include "engine/component.h"

namespace Vaskel {

// On the start-up scene: when the game goes to the background it saves every
// self-saving record and writes the setting store to the disk.
class GamePlayerData : public vk::engine::Component {
 public:
  void OnApplicationPause(bool paused) override;
};

}  // namespace Vaskel
