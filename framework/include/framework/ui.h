#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.h"
#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "framework/framework_component.h"

namespace vk::fw {

class UIForm;
class UIGroup;
class UIComponent;

// The behaviour of a form. The template's root may carry a subclass; a plain one is
// added when it has none. OnInit runs once per instance.
class UIFormLogic : public engine::Component {
 public:
  const char* TypeName() const override { return "UIFormLogic"; }
  // The open form this logic belongs to; nullptr while closed.
  UIForm* GetUIForm() const { return form_; }
  int SerialId() const;
  bool Available() const { return form_ != nullptr; }
  bool Visible() const { return form_ && Owner().ActiveSelf(); }
  void SetVisible(bool visible) {
    if (form_) Owner().SetActive(visible);
  }
  engine::Transform& CachedTransform() const { return Owner().GetTransform(); }

 protected:
  virtual void OnInit(const engine::UserData& /*userData*/) {}
  virtual void OnOpen(const engine::UserData& /*userData*/) {}
  virtual void OnClose(bool /*isShutdown*/, const engine::UserData& /*userData*/) {}
  // A paused form is hidden until it resumes.
  virtual void OnPause() { SetVisible(false); }
  virtual void OnResume() { SetVisible(true); }
  virtual void OnCover() {}
  virtual void OnReveal() {}
  virtual void OnRefocus(const engine::UserData& /*userData*/) {}
  virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  // The group's depth and this form's place in it (1 at the bottom, the form count at
  // the top) whenever either changes.
  virtual void OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}

 private:
  friend class UIComponent;
  friend class UIGroup;
  UIForm* form_ = nullptr;
  bool initialized_ = false;
};

// An open form.
class UIForm {
 public:
  int SerialId() const { return serialId_; }
  const std::string& UIFormAssetName() const { return assetName_; }
  UIGroup* Group() const { return group_; }
  UIFormLogic* Logic() const { return logic_.Get(); }
  engine::SceneObject* Object() const { return object_.Get(); }
  int DepthInUIGroup() const { return depthInUIGroup_; }
  bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
  bool Paused() const { return paused_; }
  bool Covered() const { return covered_; }

 private:
  friend class UIComponent;
  friend class UIGroup;
  int serialId_ = 0;
  std::string assetName_;
  UIGroup* group_ = nullptr;
  engine::Ref<UIFormLogic> logic_;
  engine::ObjectRef object_;
  int depthInUIGroup_ = 0;
  bool pauseCoveredUIForm_ = false;
  // A form enters its group paused and covered; the group's refresh resumes and
  // reveals it when it is on top, so both hooks run on every open.
  bool paused_ = true;
  bool covered_ = true;
};

// Receives the depth of a UI group, so the game can sort its canvases.
class UIGroupHelper {
 public:
  virtual ~UIGroupHelper() = default;
  virtual void SetDepth(int depth) = 0;
};

// Makes the helper of a new group on its object. The helper is owned by that object
// (normally a component of it), so it lives as long as the group.
using UIGroupHelperFactory = std::function<UIGroupHelper*(engine::SceneObject& groupObject, const std::string& name)>;

// A stack of forms; the newest (or refocused) is on top.
class UIGroup {
 public:
  const std::string& Name() const { return name_; }
  int Depth() const { return depth_; }
  bool Pause() const { return pause_; }
  int UIFormCount() const { return static_cast<int>(forms_.size()); }
  UIForm* CurrentUIForm() const { return forms_.empty() ? nullptr : forms_.front(); }
  // Top first.
  const std::vector<UIForm*>& GetAllUIForms() const { return forms_; }
  bool HasUIForm(int serialId) const;
  bool HasUIForm(std::string_view assetName) const;
  UIForm* GetUIForm(int serialId) const;
  UIForm* GetUIForm(std::string_view assetName) const;
  std::vector<UIForm*> GetUIForms(std::string_view assetName) const;
  engine::SceneObject* Root() const { return root_.Get(); }
  UIGroupHelper* Helper() const { return helper_; }

 private:
  friend class UIComponent;
  // Recomputes places, cover and pause from the top down.
  void Refresh();
  std::string name_;
  int depth_ = 0;
  bool pause_ = false;
  engine::ObjectRef root_;
  UIGroupHelper* helper_ = nullptr;
  std::vector<UIForm*> forms_;
};

struct OpenUIFormSuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string uiFormAssetName;
  std::string uiGroupName;
  engine::Ref<UIFormLogic> uiForm;
  float duration = 0;
  engine::UserData userData;
  UIFormLogic* Logic() const { return uiForm.Get(); }
};

struct OpenUIFormFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string uiFormAssetName;
  std::string uiGroupName;
  bool pauseCoveredUIForm = false;
  std::string errorMessage;
  engine::UserData userData;
};

struct CloseUIFormCompleteEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int serialId = 0;
  std::string uiFormAssetName;
  std::string uiGroupName;
  engine::UserData userData;
};

// Opens forms from object templates loaded through the resource manager, keeps
// closed instances for reuse and orders the forms of each group.
class UIComponent : public FrameworkComponent {
 public:
  UIComponent();
  ~UIComponent() override;

  // Parent of the group objects; a root object "UI Form Instances" is made when unset.
  void SetInstanceRoot(engine::SceneObject* root);
  void SetUIGroupHelperFactory(UIGroupHelperFactory factory) { helperFactory_ = std::move(factory); }

  bool AddUIGroup(const std::string& name, int depth = 0);
  bool HasUIGroup(std::string_view name) const { return GetUIGroup(name) != nullptr; }
  UIGroup* GetUIGroup(std::string_view name) const;
  std::vector<UIGroup*> GetAllUIGroups() const;
  void SetUIGroupDepth(std::string_view name, int depth);
  // A paused group pauses every form in it.
  void SetUIGroupPause(std::string_view name, bool pause);

  // Asynchronous: answers with an open-form success or failure event carrying the
  // serial id returned here.
  int OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, int priority = 0,
                 bool pauseCoveredUIForm = false, engine::UserData userData = {});
  // Closes an open form or cancels one that is loading; unknown ids are logged only.
  void CloseUIForm(int serialId, engine::UserData userData = {});
  void CloseUIForm(UIForm* form, engine::UserData userData = {});
  void CloseUIForm(UIFormLogic* logic, engine::UserData userData = {});
  void CloseAllLoadedUIForms(engine::UserData userData = {});
  void CloseAllLoadingUIForms();
  // Brings an open form to the top of its group.
  void RefocusUIForm(UIForm* form, engine::UserData userData = {});

  bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
  bool HasUIForm(std::string_view assetName) const { return GetUIForm(assetName) != nullptr; }
  UIForm* GetUIForm(int serialId) const;
  UIForm* GetUIForm(std::string_view assetName) const;
  std::vector<UIForm*> GetUIForms(std::string_view assetName) const;
  std::vector<UIForm*> GetAllLoadedUIForms() const;
  bool IsLoadingUIForm(int serialId) const;
  bool IsLoadingUIForm(std::string_view assetName) const;
  std::vector<int> GetAllLoadingUIFormSerialIds() const;
  // Closed instances kept for reuse.
  int CachedInstanceCount() const { return static_cast<int>(cache_.size()); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Loading;
  struct Cached {
    std::string assetName;
    engine::Ref<UIFormLogic> logic;
  };
  engine::SceneObject* InstanceRoot();
  void Complete(Loading& request, const class Asset* asset, float duration, const std::string& loadError);
  void Fail(const Loading& request, std::string message);

  engine::ObjectRef instanceRoot_;
  UIGroupHelperFactory helperFactory_;
  std::vector<std::unique_ptr<UIGroup>> groups_;
  std::vector<std::unique_ptr<UIForm>> forms_;
  std::vector<std::shared_ptr<Loading>> loading_;
  std::vector<Cached> cache_;
  std::unique_ptr<class TemplateCache> templates_;
  int nextSerialId_ = 0;
};

// Lets object templates name the plain form logic ("UIFormLogic"); call once at start.
void RegisterUIFormComponents();

}  // namespace vk::fw
