/*
 * Keeps pools of reusable objects within a capacity and an idle time, and finds, updates or
 * destroys those pools by object type plus name. Releasing passes through ReleaseAt, whether it
 * starts from a settings change, the timer in Update, an explicit call or Shutdown. Idle time is
 * measured against now_, which Update stores, so a Release between updates uses the time of the
 * last one.
 */
#include "framework/object_pool.h"

#include "engine/engine.h"

namespace vk::fw {

void ObjectPoolBase::SetCapacity(int capacity) {
  if (capacity < 0) {
    engine::Log::Error("ObjectPool '" + name_ + "': capacity " + std::to_string(capacity) + " is negative; using 0");
    capacity = 0;
  }
  settings_.capacity = capacity;
  Release();
}

void ObjectPoolBase::SetExpireTime(double seconds) {
  if (seconds < 0) {
    engine::Log::Error("ObjectPool '" + name_ + "': expire time is negative; using 0");
    seconds = 0;
  }
  settings_.expireTime = seconds;
  Release();
}

int ObjectPoolBase::CanReleaseCount() const {
  return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [&](auto& o) { return CanRelease(*o); }));
}

void ObjectPoolBase::ReleaseAt(size_t index, bool isShutdown) {
  // Ownership leaves the list before Release runs, so the object is already out of objects_ while
  // its own code executes, and it is destroyed on return.
  auto owned = std::move(objects_[index]);
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
  owned->Release(isShutdown);
}

// With keep 2, five releasable objects and one expired, the first pass leaves four and the second
// removes the two idle longest.
void ObjectPoolBase::ReleaseOver(int keep, bool expiredToo) {
  if (expiredToo) {
    // Going backwards means erasing index i does not shift the entries still to be checked.
    for (size_t i = objects_.size(); i-- > 0;) {
      auto& o = *objects_[i];
      if (CanRelease(o) && now_ - o.lastUseTime_ >= settings_.expireTime) ReleaseAt(i, false);
    }
  }
  while (static_cast<int>(objects_.size()) > keep) {
    // The one unused the longest goes first.
    size_t pick = objects_.size();
    for (size_t i = 0; i < objects_.size(); ++i)
      if (CanRelease(*objects_[i]) && (pick == objects_.size() || objects_[i]->lastUseTime_ < objects_[pick]->lastUseTime_))
        pick = i;
    // What remains can not be released, so the pool may stay above keep.
    if (pick == objects_.size()) break;
    ReleaseAt(pick, false);
  }
}

void ObjectPoolBase::Release() { ReleaseOver(settings_.capacity, true); }

void ObjectPoolBase::ReleaseAllUnused() { ReleaseOver(0, false); }

void ObjectPoolBase::Shutdown() {
  while (!objects_.empty()) ReleaseAt(objects_.size() - 1, true);
}

void ObjectPoolBase::Update(double now) {
  now_ = now;
  // Only the timed release waits for the interval; now_ is refreshed on each call.
  if (now_ - lastAutoRelease_ < settings_.autoReleaseInterval) return;
  lastAutoRelease_ = now_;
  Release();
}

ObjectPoolComponent::~ObjectPoolComponent() = default;

double ObjectPoolComponent::Now() const { return GetEngine().GetClock().realtimeSinceStartup; }

ObjectPoolBase* ObjectPoolComponent::Find(std::type_index type, const std::string& name) const {
  for (auto& p : pools_)
    if (p->ObjectType() == type && p->Name() == name) return p.get();
  return nullptr;
}

bool ObjectPoolComponent::Destroy(std::type_index type, const std::string& name) {
  for (auto it = pools_.begin(); it != pools_.end(); ++it)
    if ((*it)->ObjectType() == type && (*it)->Name() == name) {
      pools_.erase(it);
      return true;
    }
  return false;
}

void ObjectPoolComponent::Release() {
  for (auto& p : pools_) p->Release();
}

void ObjectPoolComponent::ReleaseAllUnused() {
  for (auto& p : pools_) p->ReleaseAllUnused();
}

void ObjectPoolComponent::Update() {
  double now = Now();
  for (auto& p : pools_) p->Update(now);
}

void ObjectPoolComponent::OnDestroy() {
  pools_.clear();
  FrameworkComponent::OnDestroy();
}

}  // namespace vk::fw
