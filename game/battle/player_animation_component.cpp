#include "battle/player_animation_component.h"

#include "battle/anim_component.h"
#include "engine/animation.h"
#include "engine/scene_object.h"

namespace Vaskel {

void PlayerAnimationComponent::Setup() {
  animComponent.Reset(nullptr);
  if (auto* entity = Entity()) animComponent.Reset(entity->Owner().GetComponentInChildren<AnimComponent>(true));
  attackIndex = 0;
  attacking_ = false;
  auto* anim = GetAnimComponent();
  if (!anim) return;
  attackClips = {anim->Attack1Animation, anim->Attack2Animation};
  if (auto* animator = anim->GetAnimator())
    animator->onStateEnd = [this](const std::string& state) { OnStateEnd(state); };
}

void PlayerAnimationComponent::OnDestroy() {
  attacking_ = false;
  if (auto* anim = GetAnimComponent())
    if (auto* animator = anim->GetAnimator()) animator->onStateEnd = nullptr;
  animComponent.Reset(nullptr);
}

void PlayerAnimationComponent::Play(const std::string& clip, float speed) {
  attacking_ = false;
  auto* anim = GetAnimComponent();
  if (!anim) return;
  anim->Speed = speed;
  anim->PlayFade(clip);
}

void PlayerAnimationComponent::PlayStand() {
  if (auto* anim = GetAnimComponent()) Play(anim->IdleAnimation, 1);
}
void PlayerAnimationComponent::AttToStand() { PlayStand(); }
void PlayerAnimationComponent::JumpToStand() { PlayStand(); }

void PlayerAnimationComponent::PlayWalk() {
  if (auto* anim = GetAnimComponent()) Play(anim->RunAnimation, WalkSpeed);
}

void PlayerAnimationComponent::PlayJump() {
  if (auto* anim = GetAnimComponent()) Play(anim->JumpAnimation, JumpSpeed);
}

void PlayerAnimationComponent::PlayWin() {
  if (auto* anim = GetAnimComponent()) Play(anim->WinAnimation, 1);
}

void PlayerAnimationComponent::PlayAttack() {
  Play(attackClips[attackIndex], AttackSpeed);
  attacking_ = true;
  attackIndex = (attackIndex + 1) % AttackCount;
}

// The swings follow one another until another clip is played.
void PlayerAnimationComponent::OnStateEnd(const std::string& state) {
  if (!attacking_) return;
  for (const auto& clip : attackClips)
    if (clip == state) {
      PlayAttack();
      return;
    }
}

}  // namespace Vaskel
