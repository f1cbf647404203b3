#include "battle/ai_motion_controller.h"

#include <string>

#include "battle/anim_component.h"
#include "engine/scene_object.h"

namespace Vaskel {

// Looked up on every call rather than kept: the figure is pooled with its runner and
// its components may be rebuilt between two battles.
AnimComponent* AiMotionController::GetAnimComponent() const { return Owner().GetComponentInParent<AnimComponent>(); }

void AiMotionController::PlayAt(float speed, const std::string& clip) {
  auto* anim = GetAnimComponent();
  if (!anim) return;
  anim->Speed = speed;
  anim->PlayFade(clip);
}

void AiMotionController::PlayWalk(float speed) {
  if (auto* anim = GetAnimComponent()) PlayAt(speed, anim->RunAnimation);
}

void AiMotionController::PlayStand() {
  if (auto* anim = GetAnimComponent()) PlayAt(1, anim->IdleAnimation);
}

void AiMotionController::PlayWin() {
  if (auto* anim = GetAnimComponent()) PlayAt(1, anim->WinAnimation);
}

}  // namespace Vaskel
