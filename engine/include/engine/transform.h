#pragma once
#include "engine/math.h"

namespace vk::engine {

class SceneObject;

// Local pose of an object relative to its parent; world values are derived from the
// parent chain on demand, so a parent's move is seen by every child at once.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q; }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::Euler(deg); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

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

 private:
  SceneObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace vk::engine
