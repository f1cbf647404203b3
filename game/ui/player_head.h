#pragma once
#include "engine/component.h"
#include "framework/event_pool.h"

namespace vk::engine {
class Text;
class SceneObject;
}  // namespace vk::engine

namespace Vaskel {

// The player's level and experience bar, redrawn whenever the experience changes.
// Children: "mProBg" (the bar, moved from x -256 empty to 0 full), "mProTF", "mLevelTF".
class PlayerHead : public vk::engine::Component {
 public:
  static constexpr float BarWidth = 256;
  const char* TypeName() const override { return "PlayerHead"; }
  void ShowHead();
  // Full when the level has no experience row or its row asks for 0, so a new
  // profile (level 0) or the last level never shows an empty or broken bar.
  static float ExpRatio(int exp, int needed, bool hasRow);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  vk::fw::SubscriptionId subscription_{};
  bool subscribed_ = false;
};

}  // namespace Vaskel
