#pragma once
#include "battle/base_entity.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/tween.h"

namespace vk::engine {
class Animator;
}

namespace Vaskel {

// A block's entrance: its animator's "Move" when the model has one, else the model
// appears and bounces (shrunk, punched, back to full size).
class CubeAnimationComponent : public Component {
 public:
  static constexpr const char* MoveState = "Move";

  using Component::Setup;
  // initData: the block model (vk::engine::SceneObject*).
  void Setup(const std::any& initData) override;
  void OnMove();
  void OnUpdate();
  void OnDestroy() override;

  bool isMove = false;
  vk::engine::ObjectRef cubeTra;
  vk::engine::Vec3 target{};
  float upSpeed = 5;
  vk::engine::TweenHandle tween;
  vk::engine::Ref<vk::engine::Animator> animator;
};

}  // namespace Vaskel
