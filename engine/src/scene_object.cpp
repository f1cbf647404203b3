#include "engine/scene_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"

namespace vk::engine {

Scene& Component::GetScene() const { return owner_->GetScene(); }
Engine& Component::GetEngine() const { return owner_->GetScene().GetEngine(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Under an inactive object only the flag is stored; PropagateActive reads it when the object
  // becomes active.
  if (destroyed_ || !owner_->ActiveInHierarchy()) return;
  if (enabled)
    owner_->GetScene().EnableComponent(this);
  else
    owner_->GetScene().DisableComponent(this);
}

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::RefreshActiveInHierarchy() {
  bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto* child : children_) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (active_ == active || destroyed_) return;
  bool wasActive = ActiveInHierarchy();
  active_ = active;
  // The whole subtree knows its new state before the first OnEnable or OnDisable runs.
  RefreshActiveInHierarchy();
  bool isActive = ActiveInHierarchy();
  if (wasActive != isActive) PropagateActive(isActive);
}

void SceneObject::PropagateActive(bool becameActive) {
  // Children whose own flag is off were inactive before and stay inactive.
  for (auto& c : components_) {
    if (c->destroyed_ || !c->enabled_) continue;
    if (becameActive)
      scene_->EnableComponent(c.get());
    else
      scene_->DisableComponent(c.get());
  }
  // Walks a copy, since the callbacks may add, move or remove children.
  for (auto* child : std::vector<SceneObject*>(children_))
    if (child->active_) child->PropagateActive(becameActive);
}

void SceneObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (auto* c : children_) c->SetLayerRecursively(layer);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  bool wasActive = ActiveInHierarchy();
  Vec3 pos = transform_.Position();
  Quat rot = transform_.Rotation();
  Vec3 scale = transform_.LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    scene_->DetachRoot(this);
  }
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene_->roots_.push_back(this);
  transform_.ParentChanged();
  RefreshActiveInHierarchy();
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    Vec3 ps = parent_ ? parent_->transform_.LossyScale() : Vec3::One();
    auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
  }
  bool isActive = ActiveInHierarchy();
  if (wasActive != isActive && active_) PropagateActive(isActive);
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Siblings flagged destroyed but not yet freed still count towards the index.
int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  // Moving A in [A, B, C] gives [B, C, A]; the others keep their order.
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

void SceneObject::SetAsFirstSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  // Moving C in [A, B, C] gives [C, A, B].
  if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

// Takes the first live match at each level and does not go back to try a later sibling of the same
// name. An empty path gives null, not this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto* c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

// Searches depth first, so a match deep under the first child wins over a later direct child.
SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (auto* c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c;
    if (auto* d = c->FindDescendant(name)) return d;
  }
  return nullptr;
}

std::string SceneObject::Path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner must be set before OnComponentAttached, which reads it and runs Awake.
  c->owner_ = this;
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(c);
  return c;
}

// The memory stays until FlushDestroyed, so a component can remove itself from within its own
// Update.
void SceneObject::RemoveComponent(Component* component) {
  if (!component || component->destroyed_ || &component->Owner() != this) return;
  scene_->DisableComponent(component);
  component->destroyed_ = true;
  scene_->pendingRemove_.push_back(component);
}

}  // namespace vk::engine
