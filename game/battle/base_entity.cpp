#include "battle/base_entity.h"

#include "startup/game_entry.h"

namespace Vaskel {

void BaseEntity::Listen(int eventId, vk::fw::EventHandler handler) {
  auto* events = GameEntry::Event();
  if (!events) return;
  if (subscribedPool_ != events) subscriptions_.clear();
  subscribedPool_ = events;
  subscriptions_.push_back(events->Subscribe(eventId, std::move(handler)));
}

void BaseEntity::StopListening() {
  // The pool may be gone first at shut-down; only the one subscribed to is asked.
  if (subscribedPool_ && subscribedPool_ == GameEntry::Event())
    for (auto id : subscriptions_) subscribedPool_->Unsubscribe(id);
  subscriptions_.clear();
  subscribedPool_ = nullptr;
}

void BaseEntity::DestroyComponents() {
  auto components = std::move(components_);
  components_.clear();
  for (auto& c : components) c->OnDestroy();
}

void BaseEntity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  StopListening();
  DestroyComponents();
  Entity::OnHide(isShutdown, userData);
}

void BaseEntity::OnDestroy() {
  StopListening();
  DestroyComponents();
  Entity::OnDestroy();
}

}  // namespace Vaskel
