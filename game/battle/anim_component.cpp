#include "battle/anim_component.h"

#include "engine/log.h"
#include "engine/scene_object.h"

namespace Vaskel {

using vk::engine::Animator;

Animator* AnimComponent::GetAnimator() const { return Owner().GetComponent<Animator>(); }

void AnimComponent::Start() {
  // Every listed clip must exist as a state before the first fade asks for it; a
  // missing one is named once here rather than on every frame that plays it.
  auto* animator = GetAnimator();
  if (!animator) {
    vk::engine::Log::Warning("AnimComponent on '" + Owner().Path() + "': no Animator on the figure");
    return;
  }
  for (const auto& clip : AnimationClips)
    if (!animator->HasState(clip))
      vk::engine::Log::Warning("AnimComponent on '" + Owner().Path() + "': clip '" + clip + "' has no state");
}

bool AnimComponent::Prepare(std::string_view clip) {
  auto* animator = GetAnimator();
  if (!animator || clip.empty()) return false;
  return animator->SetStateSpeed(clip, Speed);
}

bool AnimComponent::PlayFade(std::string_view clip, bool /*isLoop*/) {
  if (!Prepare(clip)) return false;
  return GetAnimator()->CrossFade(clip, PlayFadeSeconds);
}

bool AnimComponent::Play(std::string_view clip) {
  if (!Prepare(clip)) return false;
  return GetAnimator()->Play(clip);
}

bool AnimComponent::TryPlayFade(std::string_view clip) {
  if (IsPlaying(clip)) return false;
  if (!Prepare(clip)) return false;
  return GetAnimator()->CrossFade(clip, TryPlayFadeSeconds);
}

bool AnimComponent::IsPlaying(std::string_view clip) const {
  auto* animator = GetAnimator();
  if (!animator || !animator->IsInState(clip)) return false;
  const auto* state = animator->FindState(clip);
  return state && (state->loop || animator->NormalizedTime() < 1);
}

void AnimComponent::Stop() {
  if (auto* animator = GetAnimator()) animator->Stop();
}

}  // namespace Vaskel
