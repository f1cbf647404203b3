#pragma once
#include <array>
#include <string>

#include "battle/anim_component.h"
#include "battle/base_entity.h"
#include "engine/scene.h"

namespace Vaskel {

// The block-mode runner's clips: stand, walk, jump, a looping attack of two
// alternating swings, and the win pose.
class PlayerAnimationComponent : public Component {
 public:
  static constexpr int AttackCount = 2;
  static constexpr float WalkSpeed = 2, JumpSpeed = 2, AttackSpeed = 1.5f;

  void Setup() override;
  void OnDestroy() override;

  void PlayStand();
  void PlayWalk();
  void PlayAttack();
  void AttToStand();
  void PlayJump();
  void JumpToStand();
  void PlayWin();

  AnimComponent* GetAnimComponent() const { return animComponent.Get(); }
  bool Attacking() const { return attacking_; }

  vk::engine::Ref<AnimComponent> animComponent;
  int attackIndex = 0;
  std::array<std::string, AttackCount> attackClips;

 private:
  void Play(const std::string& clip, float speed);
  void OnStateEnd(const std::string& state);
  bool attacking_ = false;
};

}  // namespace Vaskel
