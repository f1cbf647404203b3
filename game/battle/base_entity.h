#pragma once
#include <any>
#include <memory>
#include <type_traits>
#include <vector>

#include "entity/entity.h"
#include "entity/entity_data.h"
#include "framework/event_pool.h"

namespace Vaskel {

class BaseEntity;

// What every block-mode entity is shown with.
class BaseEntityData : public EntityData {
 public:
  BaseEntityData(int entityId, int typeId, bool isHero) : EntityData(entityId, typeId), IsHero(isHero) {}
  bool IsHero = false;  // the player's
};

// A part of a block-mode entity. The entity that owns it sets it up and drives it;
// nothing else updates components.
class Component {
 public:
  virtual ~Component() = default;

  BaseEntity* Entity() const { return entity_; }
  virtual bool Enable() const { return enable_; }
  virtual void Enable(bool value) { enable_ = value; }
  bool Disable() const { return !Enable(); }
  // The owner as the asked entity type; nullptr when it is another.
  template <class T>
  T* GetEntity() const {
    return dynamic_cast<T*>(entity_);
  }

  virtual void Setup() {}
  virtual void Setup(const std::any& /*initData*/) {}
  virtual void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  virtual void OnDestroy() {}

 private:
  friend class BaseEntity;
  BaseEntity* entity_ = nullptr;
  bool enable_ = true;
};

// The entity base of the hit-brick and stack modes: it owns its components for one
// show (they are destroyed when it hides, so a pooled entity starts each show bare)
// and the event subscriptions it made while shown.
class BaseEntity : public Vaskel::Entity {
 public:
  virtual bool IsHero() const { return isHero_; }
  virtual void IsHero(bool value) { isHero_ = value; }

  // Made, owned, enabled and set up; the caller keeps the pointer it needs.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Vaskel::Component, T>);
    auto component = std::make_unique<T>();
    T* raw = component.get();
    raw->entity_ = this;
    raw->Enable(true);
    components_.push_back(std::move(component));
    raw->Setup();
    return raw;
  }

 protected:
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnDestroy() override;

  // Subscribed until the entity hides.
  void Listen(int eventId, vk::fw::EventHandler handler);
  void StopListening();

 private:
  void DestroyComponents();

  bool isHero_ = false;
  // The entity base is an engine component itself, hence the qualified name.
  std::vector<std::unique_ptr<Vaskel::Component>> components_;
  std::vector<vk::fw::SubscriptionId> subscriptions_;
  vk::fw::EventComponent* subscribedPool_ = nullptr;
};

}  // namespace Vaskel
