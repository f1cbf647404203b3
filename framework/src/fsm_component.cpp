/*
 * Owns the state machines, updates them each frame and shuts them down. A machine may be destroyed
 * while the update walk is running.
 */
#include <algorithm>

#include "engine/engine.h"
#include "framework/fsm.h"

namespace vk::fw {

FsmComponent::~FsmComponent() = default;

FsmBase* FsmComponent::FindFsm(const std::string& name) const {
  for (auto& f : fsms_)
    if (f->Name() == name) return f.get();
  return nullptr;
}

bool FsmComponent::DestroyFsm(const std::string& name) {
  auto it = std::find_if(fsms_.begin(), fsms_.end(), [&](auto& f) { return f->Name() == name; });
  if (it == fsms_.end()) return false;
  auto owned = std::move(*it);
  // Removed from the list before Shutdown, so a lookup by name no longer finds it.
  fsms_.erase(it);
  owned->Shutdown();
  // The walk in Update still holds raw pointers, so the machine must live until the walk ends; its
  // IsDestroyed test skips it there.
  if (updating_) retired_.push_back(std::move(owned));
  return true;
}

void FsmComponent::Update() {
  const auto& clock = GetEngine().GetClock();
  updating_ = true;
  // Machines created during this walk wait for the next frame.
  std::vector<FsmBase*> walk;
  for (auto& f : fsms_) walk.push_back(f.get());
  for (FsmBase* f : walk)
    if (!f->IsDestroyed()) f->Update(clock.deltaTime, clock.unscaledDeltaTime);
  updating_ = false;
  retired_.clear();
}

void FsmComponent::OnDestroy() {
  // Newest first, mirroring creation.
  for (auto it = fsms_.rbegin(); it != fsms_.rend(); ++it) (*it)->Shutdown();
  fsms_.clear();
  FrameworkComponent::OnDestroy();
}

}  // namespace vk::fw
