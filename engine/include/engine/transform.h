#pragma once
#include <cstdint>

#include "engine/math.h"

namespace vk::engine {

class SceneObject;

// Local pose of an object relative to its parent. World values are kept and derived
// again only after this object or one of its parents moved, so a parent's move is seen
// by every child at once and a still object costs nothing to read.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    Moved();
  }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
  Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
  Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  void Translate(Vec3 world) { SetPosition(Position() + world); }
  void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});

  SceneObject& Owner() const { return *owner_; }

  // Grows each time the world pose may have changed (this object or a parent moved, or
  // the object was moved to another parent), so a reader can keep what it derived.
  uint64_t WorldChanges() const { return worldChanges_; }
  // The parent changed: the world pose is derived afresh.
  void ParentChanged() { Moved(); }

 private:
  void Moved();
  void Refresh() const;

  SceneObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  // A stale object's children are all stale too, so marking stops at the first stale one.
  mutable bool stale_ = true;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
  uint64_t worldChanges_ = 0;
};

}  // namespace vk::engine
