/*
 * Saves the object's name and animators at init, then at each show takes the passed data and uses
 * it to rename and place the object.
 */
#include "entity/entity.h"

#include "engine/scene_object.h"
#include "util/gm_debug.h"

namespace Vaskel {

std::string Entity::ShownName(int id, const std::string& name) {
  return "[Entity【id=" + std::to_string(id) + ",name=" + name + "】]";
}

void Entity::OnInit(const vk::engine::UserData& userData) {
  EntityLogic::OnInit(userData);
  name = Owner().Name();
  m_CachedAnimation = Owner().GetComponent<vk::engine::Animator>();
  m_CachedAnimator = Owner().GetComponentInChildren<vk::engine::Animator>(true);
}

void Entity::OnShow(const vk::engine::UserData& userData) {
  EntityLogic::OnShow(userData);
  // The cast needs this exact pointer type; a shared_ptr to a derived class would count as
  // invalid.
  const auto* data = std::any_cast<std::shared_ptr<EntityData>>(&userData);
  if (!data || !*data) {
    m_EntityData.reset();
    GMDebug::Error("Entity data is invalid.");
    return;
  }
  m_EntityData = *data;
  // Built from the saved name, so repeated shows do not nest one label inside another.
  Owner().SetName(ShownName(Id(), name));
  auto& transform = Owner().GetTransform();
  transform.SetLocalPosition(m_EntityData->Position());
  transform.SetLocalRotation(m_EntityData->Rotation());
}

}  // namespace Vaskel
