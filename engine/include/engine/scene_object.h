#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/transform.h"

namespace vk::engine {

class Scene;

// A node of the scene tree. Owned by the scene; hold it across frames through a
// Handle (Scene::Get) or an ObjectRef, never a raw pointer.
class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayerRecursively(int layer);

  bool ActiveSelf() const { return active_; }
  // Kept up to date by SetActive and SetParent, so asking costs nothing.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Handle GetHandle() const { return handle_; }
  Scene& GetScene() const { return *scene_; }
  bool IsDestroyed() const { return destroyed_; }

  SceneObject* Parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local pose.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  const std::vector<SceneObject*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const;
  int SiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A direct child by name, or a relative path "A/B/C".
  SceneObject* FindChild(std::string_view path) const;
  // Depth-first search of the whole subtree by name.
  SceneObject* FindDescendant(std::string_view name) const;
  // Path from the root, "Builtin/UI/UICamera".
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Removes the component at the end of the frame (OnDisable, OnDestroy first).
  void RemoveComponent(Component* component);

 private:
  friend class Scene;
  void PropagateActive(bool becameActive);
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  Handle handle_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace vk::engine
