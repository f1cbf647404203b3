#include "battle/cube_animation_component.h"

#include "battle/battle_world.h"
#include "engine/animation.h"
#include "engine/scene_object.h"

namespace Vaskel {

void CubeAnimationComponent::Setup(const std::any& initData) {
  auto* const* model = std::any_cast<vk::engine::SceneObject*>(&initData);
  cubeTra.Reset(model ? *model : nullptr);
  animator.Reset(nullptr);
  isMove = false;
  auto* cube = cubeTra.Get();
  if (!cube) return;
  if (auto* a = cube->GetComponent<vk::engine::Animator>(); a && a->HasState(MoveState)) {
    animator.Reset(a);
    a->Play(MoveState);
    return;
  }
  upSpeed = 5;
  target = cube->GetTransform().Position();
}

void CubeAnimationComponent::OnMove() {
  Enable(true);
  if (auto* a = animator.Get()) {
    a->Play(MoveState);
    return;
  }
  isMove = true;
  if (auto* cube = cubeTra.Get()) cube->SetActive(true);
}

void CubeAnimationComponent::OnUpdate() {
  if (!isMove) return;
  isMove = false;
  auto* cube = cubeTra.Get();
  auto* tweens = BattleTweens();
  if (!cube || !tweens) return;
  cube->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
  tween.Kill();
  tween = tweens->Sequence();
  tween.Append(tweens->PunchScale(*cube, {0.24f, 0.24f, 0.24f}, 0.2, 10, 1))
      .Append(tweens->Scale(*cube, vk::engine::Vec3::One(), 0.2));
}

void CubeAnimationComponent::OnDestroy() {
  Enable(false);
  target = vk::engine::Vec3::Zero();
  tween.Kill();
  if (auto* cube = cubeTra.Get()) cube->GetTransform().SetLocalScale(vk::engine::Vec3::One());
}

}  // namespace Vaskel
