#include "framework/framework_component.h"

#include <algorithm>

#include "engine/engine.h"

namespace vk::fw {

namespace {
std::vector<FrameworkComponent*>& Registry() {
  // Built on first use, so it does not depend on static initialization order.
  static std::vector<FrameworkComponent*> list;
  return list;
}
}  // namespace

FrameworkComponent::~FrameworkComponent() { FrameworkRegistry::Unregister(this); }
void FrameworkComponent::Awake() {
  FrameworkRegistry::Register(this);
  wakeId_ = GetEngine().AddWakeSource([this] {
    return HasPendingWork() ? GetEngine().GetClock().realtimeSinceStartup : engine::Engine::kNever;
  });
}

void FrameworkComponent::OnDestroy() {
  FrameworkRegistry::Unregister(this);
  GetEngine().RemoveWakeSource(wakeId_);
  wakeId_ = 0;
}

void FrameworkRegistry::Register(FrameworkComponent* c) {
  auto& r = Registry();
  // Registering twice leaves one entry.
  if (std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
}

void FrameworkRegistry::Unregister(FrameworkComponent* c) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

const std::vector<FrameworkComponent*>& FrameworkRegistry::All() { return Registry(); }

}  // namespace vk::fw
