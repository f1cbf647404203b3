#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"
#include "engine/component.h"

namespace Vaskel {

// The figure's clip player: every runner plays its clips through this, with
// cross-fades, on the engine animator of the same object.
//
// Template properties: AnimationClips (list of state names), IdleAnimation,
// RunAnimation, JumpAnimation, Attack1Animation, Attack2Animation, WinAnimation
// (state names), Speed (float, default 1).
class AnimComponent : public vk::engine::Component {
 public:
  static constexpr float PlayFadeSeconds = 0.15f;
  static constexpr float TryPlayFadeSeconds = 0.25f;

  const char* TypeName() const override { return "AnimComponent"; }

  // Cross-fades even when the clip is already playing, so a repeated call starts the
  // blend again; isLoop is kept for callers and has no effect: the clip's own loop
  // flag decides.
  bool PlayFade(std::string_view clip, bool isLoop = true);
  bool Play(std::string_view clip);
  // Leaves a clip that already plays alone, so calling it every frame does not keep
  // restarting the blend.
  bool TryPlayFade(std::string_view clip);
  // A clip that does not loop stops counting as playing once it reached its end.
  bool IsPlaying(std::string_view clip) const;
  void Stop();

  float Speed = 1;

  std::vector<std::string> AnimationClips;
  std::string IdleAnimation, RunAnimation, JumpAnimation, Attack1Animation, Attack2Animation, WinAnimation;

  vk::engine::Animator* GetAnimator() const;

 protected:
  void Start() override;

 private:
  bool Prepare(std::string_view clip);
};

}  // namespace Vaskel
