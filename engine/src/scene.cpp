#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"

namespace vk::engine {

Scene::Scene(Engine& engine) : engine_(&engine) {}

Scene::~Scene() { DestroyAll(); }

// A reused slot keeps the generation raised when it was freed, so handles to its former object do
// not match the new one.
Handle Scene::RegisterObject(SceneObject* o) {
  uint32_t index;
  if (!freeObjectSlots_.empty()) {
    index = freeObjectSlots_.back();
    freeObjectSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(objectSlots_.size());
    objectSlots_.push_back({});
  }
  objectSlots_[index].ptr = o;
  ++liveObjects_;
  return {index, objectSlots_[index].generation};
}

Handle Scene::RegisterComponent(Component* c) {
  uint32_t index;
  if (!freeComponentSlots_.empty()) {
    index = freeComponentSlots_.back();
    freeComponentSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(componentSlots_.size());
    componentSlots_.push_back({});
  }
  componentSlots_[index].ptr = c;
  return {index, componentSlots_[index].generation};
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  auto* o = new SceneObject(*this, std::move(name));
  o->handle_ = RegisterObject(o);
  o->parent_ = parent;
  if (parent)
    parent->children_.push_back(o);
  else
    roots_.push_back(o);
  o->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  return o;
}

void Scene::OnComponentAttached(Component* c) {
  // Registered before Awake runs, so Awake can already use the component's handle.
  c->handle_ = RegisterComponent(c);
  updateOrder_.push_back(c->handle_);
  c->awoken_ = true;
  c->Awake();
  // Awake may have disabled or destroyed the component, so its state is checked again before
  // OnEnable.
  if (!c->destroyed_ && c->enabled_ && c->owner_->ActiveInHierarchy()) EnableComponent(c);
}

void Scene::EnableComponent(Component* c) {
  if (c->enableCalled_ || c->destroyed_) return;
  c->enableCalled_ = true;
  runningStale_ = true;
  c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

// Gives null as soon as the object is flagged destroyed, even though its memory lasts until the
// flush.
SceneObject* Scene::Get(Handle h) const {
  if (!h || h.index >= objectSlots_.size()) return nullptr;
  const auto& s = objectSlots_[h.index];
  if (s.generation != h.generation || !s.ptr || s.ptr->destroyed_) return nullptr;
  return s.ptr;
}

Component* Scene::GetComponent(Handle h) const {
  if (!h || h.index >= componentSlots_.size()) return nullptr;
  const auto& s = componentSlots_[h.index];
  if (s.generation != h.generation || !s.ptr || s.ptr->destroyed_) return nullptr;
  return s.ptr;
}

// Root names may repeat, so a failed child search moves on to the next root: with two roots named
// A, "A/B" is found even if only the second holds B. Inactive objects are found too, unlike in the
// tag searches.
SceneObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto* r : roots_) {
    if (r->destroyed_ || r->name_ != first) continue;
    if (slash == std::string_view::npos) return r;
    if (auto* found = r->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachObject([&](SceneObject& o) {
    if (!found && o.tag_ == tag && o.ActiveInHierarchy()) found = &o;
  });
  return found;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachObject([&](SceneObject& o) {
    if (o.tag_ == tag && o.ActiveInHierarchy()) out.push_back(&o);
  });
  return out;
}

// Parents come before children, and siblings keep their order because they are pushed in reverse:
// root A with children B and C, then root D, gives A, B, C, D. A destroyed object is skipped with
// its whole subtree.
void Scene::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    fn(*o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

void Scene::RefreshRunning(size_t n) {
  running_.clear();
  for (size_t i = 0; i < n; ++i) {
    Component* c = GetComponent(updateOrder_[i]);
    if (c && c->enableCalled_) running_.push_back(i);
  }
  runningStale_ = false;
}

template <class Visit>
void Scene::WalkRunning(Visit visit) {
  // Components added during this pass wait for the next frame: only the handles
  // present now are walked.
  const size_t n = updateOrder_.size();
  if (runningStale_) RefreshRunning(n);
  for (size_t k = 0; k < running_.size(); ++k) {
    if (runningStale_) {
      // Something was enabled during the walk: the rest of the walk looks at every
      // component, as a walk of all of them would, so it still runs this frame.
      for (size_t i = k == 0 ? 0 : running_[k - 1] + 1; i < n; ++i)
        if (Component* c = GetComponent(updateOrder_[i])) visit(c);
      return;
    }
    if (Component* c = GetComponent(updateOrder_[running_[k]])) visit(c);
  }
}

void Scene::RunStartAndUpdate() {
  WalkRunning([](Component* c) {
    if (!c->IsActiveAndEnabled()) return;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      if (!c->IsActiveAndEnabled()) return;
    }
    c->Update();
  });
}

void Scene::RunLateUpdate() {
  WalkRunning([](Component* c) {
    if (c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
  });
}

// Disabled and inactive components are told as well, and so are those added by a callback during
// the loop.
void Scene::NotifyPause(bool paused) {
  for (size_t i = 0; i < updateOrder_.size(); ++i)
    if (Component* c = GetComponent(updateOrder_[i])) c->OnApplicationPause(paused);
}

void Scene::NotifyQuit() {
  for (size_t i = 0; i < updateOrder_.size(); ++i)
    if (Component* c = GetComponent(updateOrder_[i])) c->OnApplicationQuit();
}

// Children go first, and the flags are set after the OnDisable calls, so handle lookups of this
// object still work inside those callbacks.
void Scene::MarkDestroyed(SceneObject* o) {
  if (o->destroyed_) return;
  for (auto* child : o->children_) MarkDestroyed(child);
  if (o->ActiveInHierarchy())
    for (auto& c : o->components_) DisableComponent(c.get());
  o->destroyed_ = true;
  for (auto& c : o->components_) c->destroyed_ = true;
}

void Scene::Destroy(SceneObject* object) {
  if (!object || object->destroyed_) return;
  MarkDestroyed(object);
  pendingDestroy_.push_back(object);
}

void Scene::DetachRoot(SceneObject* o) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

void Scene::FreeObject(SceneObject* o) {
  // Walks a copy, because each child erases itself from children_ as it is freed.
  for (auto* child : std::vector<SceneObject*>(o->children_)) FreeObject(child);
  for (auto it = o->components_.rbegin(); it != o->components_.rend(); ++it) {
    Component* c = it->get();
    if (c->awoken_) c->OnDestroy();
    auto& slot = componentSlots_[c->handle_.index];
    slot.ptr = nullptr;
    // Raising the generation makes old handles fail their lookup; a wrap to 0 moves on to 1.
    if (++slot.generation == 0) slot.generation = 1;
    freeComponentSlots_.push_back(c->handle_.index);
  }
  o->components_.clear();
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
  } else {
    DetachRoot(o);
  }
  auto& slot = objectSlots_[o->handle_.index];
  slot.ptr = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  freeObjectSlots_.push_back(o->handle_.index);
  --liveObjects_;
  delete o;
}

void Scene::DestroyImmediate(SceneObject* object) {
  if (!object) return;
  MarkDestroyed(object);
  // Taken off the queue so that FlushDestroyed does not free this object a second time.
  pendingDestroy_.erase(std::remove(pendingDestroy_.begin(), pendingDestroy_.end(), object),
                        pendingDestroy_.end());
  FreeObject(object);
}

void Scene::FlushDestroyed() {
  while (!pendingRemove_.empty()) {
    auto list = std::move(pendingRemove_);
    pendingRemove_.clear();
    for (Component* c : list) {
      SceneObject& o = c->Owner();
      if (o.destroyed_) continue;  // freed with its object below
      c->OnDestroy();
      auto& slot = componentSlots_[c->handle_.index];
      slot.ptr = nullptr;
      if (++slot.generation == 0) slot.generation = 1;
      freeComponentSlots_.push_back(c->handle_.index);
      auto& comps = o.components_;
      comps.erase(std::remove_if(comps.begin(), comps.end(),
                                 [c](const auto& p) { return p.get() == c; }),
                  comps.end());
    }
  }
  // OnDestroy hooks may destroy more objects; keep going until none are left.
  while (!pendingDestroy_.empty()) {
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (SceneObject* o : list) {
      // A child whose parent is in the same list is freed with the parent.
      bool parentPending = false;
      for (SceneObject* p = o->parent_; p; p = p->parent_)
        if (std::find(list.begin(), list.end(), p) != list.end()) parentPending = true;
      if (!parentPending) FreeObject(o);
    }
  }
  if (updateOrder_.size() > 64 && freeComponentSlots_.size() * 2 > updateOrder_.size()) {
    runningStale_ = true;
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(),
                                      [this](Handle h) { return GetComponent(h) == nullptr; }),
                       updateOrder_.end());
  }
}

void Scene::DestroyAll() {
  if (tearingDown_) return;
  tearingDown_ = true;
  // Newest roots first, so late objects that depend on early ones go first.
  while (!roots_.empty()) {
    SceneObject* r = roots_.back();
    MarkDestroyed(r);
    FreeObject(r);
  }
  pendingDestroy_.clear();
  pendingRemove_.clear();
  updateOrder_.clear();
  running_.clear();
  runningStale_ = true;
  tearingDown_ = false;
}

}  // namespace vk::engine
