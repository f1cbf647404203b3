#pragma once
#include <typeindex>
#include <vector>

#include "engine/component.h"

namespace vk::fw {

// Base of every framework component. Each registers itself with the framework's
// registry when it is added to the entry object, so the game's static registry can
// look it up by type.
class FrameworkComponent : public engine::Component {
 public:
  ~FrameworkComponent() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Work queued for a coming frame (an event to dispatch, a load or request in flight):
  // while there is some, the front end does not rest.
  virtual bool HasPendingWork() const { return false; }

 private:
  int wakeId_ = 0;
};

// The framework's component registry: every live framework component, by type.
class FrameworkRegistry {
 public:
  static void Register(FrameworkComponent* c);
  static void Unregister(FrameworkComponent* c);
  // The first registered component that is a T, or nullptr.
  template <class T>
  static T* Get() {
    for (auto* c : All())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  static const std::vector<FrameworkComponent*>& All();
};

}  // namespace vk::fw
