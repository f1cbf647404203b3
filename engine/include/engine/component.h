#pragma once
#include <string>

#include "engine/handle.h"

namespace vk::engine {

class Engine;
class Scene;
class SceneObject;

// Behaviour attached to a scene object. Hooks run in the usual order: Awake when
// added, OnEnable when it becomes active, Start before its first Update, Update and
// LateUpdate each frame while enabled, OnDisable, OnDestroy when the object dies.
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Owner() const { return *owner_; }
  Scene& GetScene() const;
  Engine& GetEngine() const;
  Handle GetHandle() const { return handle_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // The type name used by object templates; empty for components not made from them.
  virtual const char* TypeName() const { return ""; }

  // Pause (true: going to the background) and quit notifications of the application.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The default bodies note that they ran, so the scene stops visiting a component that
  // has neither hook on every frame. An override never calls them.
  virtual void Update() { updateEmpty_ = true; }
  virtual void LateUpdate() { lateUpdateEmpty_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Scene;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
  bool updateEmpty_ = false;
  bool lateUpdateEmpty_ = false;
};

}  // namespace vk::engine
