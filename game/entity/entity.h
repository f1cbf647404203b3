#pragma once

#include <memory>
#include <string>

#include "engine/animation.h"
#include "entity/entity_data.h"
#include "framework/entity.h"

namespace Vaskel {

// The base of the game's entity logic classes. It keeps the data the entity was shown
// with, names the object after its id, and places it where the data says.
class Entity : public vk::fw::EntityLogic {
 public:
  // The framework entity's id; 0 while pooled.
  int Id() const { return EntityId(); }
  const std::shared_ptr<EntityData>& GetEntityData() const { return m_EntityData; }
  // The data as its own kind; nullptr when it is of another kind or there is none.
  template <class TData>
  std::shared_ptr<TData> GetEntityData() const {
    return std::dynamic_pointer_cast<TData>(m_EntityData);
  }
  // The engine has one animation component, so the entity's own one and the first
  // one found below it are both animators.
  vk::engine::Animator* CachedAnimation() const { return m_CachedAnimation.Get(); }
  vk::engine::Animator* CachedAnimator() const { return m_CachedAnimator.Get(); }

  // The object's name as it was when the entity was initialised.
  std::string name;
  int m_sortingOrder = 0;

  // The object's name while shown: "[Entity【id=-2,name=Runner】]".
  static std::string ShownName(int id, const std::string& name);

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnShow(const vk::engine::UserData& userData) override;

 private:
  std::shared_ptr<EntityData> m_EntityData;
  vk::engine::Ref<vk::engine::Animator> m_CachedAnimation;
  vk::engine::Ref<vk::engine::Animator> m_CachedAnimator;
};

}  // namespace Vaskel
