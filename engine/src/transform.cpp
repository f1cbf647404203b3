#include "engine/transform.h"

#include "engine/scene_object.h"

namespace vk::engine {

namespace {
const Transform* ParentOf(const Transform& t) {
  auto* p = t.Owner().Parent();
  return p ? &p->GetTransform() : nullptr;
}
}  // namespace

void Transform::Moved() {
  ++worldChanges_;
  if (stale_) return;
  stale_ = true;
  for (SceneObject* child : owner_->Children()) child->GetTransform().Moved();
}

void Transform::Refresh() const {
  if (!stale_) return;
  if (const Transform* p = ParentOf(*this)) {
    p->Refresh();
    worldPosition_ = p->worldPosition_ + p->worldRotation_ * Scale(p->worldScale_, localPosition_);
    worldRotation_ = p->worldRotation_ * localRotation_;
    worldScale_ = Scale(p->worldScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
}

Vec3 Transform::Position() const {
  Refresh();
  return worldPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentOf(*this);
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = ParentOf(*this);
  SetLocalRotation(p ? p->Rotation().Inverse() * world : world);
}

Vec3 Transform::LossyScale() const {
  Refresh();
  return worldScale_;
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
