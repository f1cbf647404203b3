/*
 * Computes world position, rotation and scale from local values by recursing up the parent chain
 * on each call. The setters go the other way and store a local value worked out from the current
 * parent.
 */
#include "engine/transform.h"

#include "engine/scene_object.h"

namespace vk::engine {

namespace {
const Transform* ParentOf(const Transform& t) {
  auto* p = t.Owner().Parent();
  return p ? &p->GetTransform() : nullptr;
}
}  // namespace

Vec3 Transform::Position() const {
  const Transform* p = ParentOf(*this);
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentOf(*this);
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
  const Transform* p = ParentOf(*this);
  return p ? p->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = ParentOf(*this);
  // World rotation is parent times local, so the parent's inverse must be multiplied on the left.
  localRotation_ = p ? p->Rotation().Inverse() * world : world;
}

Vec3 Transform::LossyScale() const {
  const Transform* p = ParentOf(*this);
  return p ? Scale(p->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 v = Rotation() * Scale(LossyScale(), local);
  return Position() + v;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with zero
  // scale cannot be inverted and gives 0.
  Vec3 v = Rotation().Inverse() * (world - Position());
  Vec3 s = LossyScale();
  auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  SetRotation(Quat::LookRotation(worldTarget - Position(), up));
}

}  // namespace vk::engine
