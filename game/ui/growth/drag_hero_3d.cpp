#include "ui/growth/drag_hero_3d.h"

#include "engine/scene_object.h"
#include "engine/transform.h"

namespace Vaskel {

void DragHero3D::OnBeginDrag(const vk::engine::PointerEventData& data) { lastPosition_ = data.position; }

void DragHero3D::OnDrag(const vk::engine::PointerEventData& data) {
  const float turn = TurnDegrees(lastPosition_.x, data.position.x);
  lastPosition_ = data.position;
  auto* node = mComposeNode.Get();
  if (!node || turn == 0) return;
  auto& t = node->GetTransform();
  t.SetLocalRotation(vk::engine::Quat::Euler({0, turn, 0}) * t.LocalRotation());
}

}  // namespace Vaskel
