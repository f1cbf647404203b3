#pragma once
#include <functional>
#include <string>

#include "engine/scene.h"

namespace Vaskel {

// The desktop's stand-in for a rewarded video: a calm full-screen pause with a
// countdown and a close button, drawn above every form. It is plain engine UI, so any
// front end draws it and a headless run simply does not.
class RewardPauseOverlay {
 public:
  static constexpr const char* kObjectName = "RewardPause";
  static constexpr int kSortingOrder = 32000;

  // Builds the overlay at the scene root; `onClose` runs when the player closes it.
  RewardPauseOverlay(vk::engine::Scene& scene, int seconds, std::function<void()> onClose);
  // Leaves the objects to the scene: at shut-down the scene goes first anyway.
  ~RewardPauseOverlay() = default;
  RewardPauseOverlay(const RewardPauseOverlay&) = delete;
  RewardPauseOverlay& operator=(const RewardPauseOverlay&) = delete;

  void SetSecondsLeft(int seconds);
  // Removes the overlay at the end of this frame.
  void Close();
  // The countdown's text as the player sees it; empty once the overlay is gone.
  std::string CountdownText() const;

 private:
  vk::engine::Scene& scene_;
  vk::engine::ObjectRef root_;
  vk::engine::ObjectRef countdown_;
};

}  // namespace Vaskel
