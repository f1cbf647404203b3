#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace vk::engine {

class Engine;

// Owns every scene object and component. Lookups by handle answer nullptr once the
// target was destroyed; destruction is deferred to the end of the frame so that code
// walking the tree during an update never sees a freed node.
class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return *engine_; }

  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Marks the object and its subtree; they are disabled and freed at the end of the frame.
  void Destroy(SceneObject* object);
  // Frees at once; only for shutdown and tests that need it.
  void DestroyImmediate(SceneObject* object);
  void DestroyAll();

  SceneObject* Get(Handle handle) const;
  Component* GetComponent(Handle handle) const;

  // "Builtin/UI/UICamera": first segment names a root object.
  SceneObject* Find(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  int ObjectCount() const { return liveObjects_; }

  // Visits every live object depth-first, roots in creation order.
  void ForEachObject(const std::function<void(SceneObject&)>& fn) const;

  // Frame phases driven by Engine::Tick.
  void RunStartAndUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  void NotifyPause(bool paused);
  void NotifyQuit();

 private:
  friend class SceneObject;
  friend class Component;
  template <class T>
  struct Slot {
    T* ptr = nullptr;
    uint32_t generation = 1;
  };
  Handle RegisterObject(SceneObject* o);
  Handle RegisterComponent(Component* c);
  void OnComponentAttached(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void MarkDestroyed(SceneObject* o);
  void FreeObject(SceneObject* o);
  void DetachRoot(SceneObject* o);
  // The update walks visit the components enabled when the walk began, in creation order.
  void RefreshRunning(size_t n);
  template <class Visit>
  void WalkRunning(Visit visit);

  Engine* engine_;
  std::vector<Slot<SceneObject>> objectSlots_;
  std::vector<uint32_t> freeObjectSlots_;
  std::vector<Slot<Component>> componentSlots_;
  std::vector<uint32_t> freeComponentSlots_;
  std::vector<SceneObject*> roots_;
  std::vector<Handle> updateOrder_;  // components by creation order
  std::vector<size_t> running_;      // positions in updateOrder_ of enabled components
  bool runningStale_ = true;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<Component*> pendingRemove_;
  int liveObjects_ = 0;
  bool tearingDown_ = false;
};

// Weak reference to a component of type T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) { Reset(target); }  // NOLINT: implicit from a live pointer on purpose
  void Reset(T* target) {
    if (target) {
      scene_ = &target->GetScene();
      handle_ = target->GetHandle();
    } else {
      scene_ = nullptr;
      handle_ = {};
    }
  }
  T* Get() const { return scene_ ? dynamic_cast<T*>(scene_->GetComponent(handle_)) : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Scene* scene_ = nullptr;
  Handle handle_;
};

// Weak reference to a scene object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneObject* target) { Reset(target); }  // NOLINT
  void Reset(SceneObject* target) {
    scene_ = target ? &target->GetScene() : nullptr;
    handle_ = target ? target->GetHandle() : Handle{};
  }
  SceneObject* Get() const { return scene_ ? scene_->Get(handle_) : nullptr; }
  SceneObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  Handle GetHandle() const { return handle_; }

 private:
  Scene* scene_ = nullptr;
  Handle handle_;
};

}  // namespace vk::engine
