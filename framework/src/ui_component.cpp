/*
 * Opens, stacks, refocuses and closes UI forms in named groups. OpenUIForm lists a Loading record
 * and requests the asset; Complete takes the record out, reuses a closed instance or builds one
 * from a template, puts the form on top of its group and fires the success event. The component
 * owns the form records in forms_, while a group's own forms_ holds plain pointers with the top
 * form first, so a form must leave both lists together. UIGroup::Refresh follows changes of order,
 * depth or pause and calls the cover, pause and depth hooks. Hooks may open or close forms, so the
 * loops that close or update forms walk a copied list of serial ids.
 */
#include <algorithm>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "fire_event.h"
#include "framework/resource.h"
#include "framework/ui.h"
#include "template_cache.h"

namespace vk::fw {

// An open that was requested but has not finished. loading_ keeps the record alive and the asset
// callbacks hold weak pointers, so erasing the entry is what cancels the open.
struct UIComponent::Loading {
  int serialId = 0;
  std::string assetName;
  std::string groupName;
  bool pauseCoveredUIForm = false;
  engine::UserData userData;
};

UIComponent::UIComponent() : templates_(std::make_unique<TemplateCache>()) {}
// Defined here because deleting templates_ needs TemplateCache to be a complete type.
UIComponent::~UIComponent() = default;

void UIComponent::SetInstanceRoot(engine::SceneObject* root) {
  instanceRoot_.Reset(root);
  for (auto& g : groups_)
    if (auto* r = g->root_.Get()) r->SetParent(root, false);
}

// Makes a root on demand when none is set or the reference has gone null, so groups can be added
// without a call to SetInstanceRoot.
engine::SceneObject* UIComponent::InstanceRoot() {
  if (auto* r = instanceRoot_.Get()) return r;
  instanceRoot_.Reset(GetScene().CreateObject("UI Form Instances"));
  return instanceRoot_.Get();
}

// The name is the key of a group: an empty one is logged and refused, a duplicate is refused
// silently and leaves the existing group as it was.
bool UIComponent::AddUIGroup(const std::string& name, int depth) {
  if (name.empty()) {
    engine::Log::Error("UI group name is empty");
    return false;
  }
  if (HasUIGroup(name)) return false;
  auto g = std::make_unique<UIGroup>();
  g->name_ = name;
  g->depth_ = depth;
  engine::SceneObject* object = GetScene().CreateObject("UI Group - " + name, InstanceRoot());
  g->root_.Reset(object);
  // The helper is optional. Without a factory, or when it returns nothing, helper_ stays empty, so
  // depth calls must test it first.
  if (helperFactory_) g->helper_ = helperFactory_(*object, name);
  if (g->helper_) g->helper_->SetDepth(depth);
  groups_.push_back(std::move(g));
  return true;
}

// The pointer survives later AddUIGroup calls, because groups_ holds unique pointers and its
// growth does not move the groups themselves.
UIGroup* UIComponent::GetUIGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name_ == name) return g.get();
  return nullptr;
}

std::vector<UIGroup*> UIComponent::GetAllUIGroups() const {
  std::vector<UIGroup*> out;
  for (auto& g : groups_) out.push_back(g.get());
  return out;
}

void UIComponent::SetUIGroupDepth(std::string_view name, int depth) {
  UIGroup* g = GetUIGroup(name);
  if (!g || g->depth_ == depth) return;
  g->depth_ = depth;
  if (g->helper_) g->helper_->SetDepth(depth);
  // Every form's group depth changed, so every form hears of its place again.
  for (UIForm* f : g->forms_) f->depthInUIGroup_ = 0;
  // Refresh hands out depths from the form count down to 1, for example 3, 2, 1 for three forms.
  // The zeroes set above match none of these, so OnDepthChanged runs even for forms whose place is
  // the same.
  g->Refresh();
}

// Refresh starts its walk with this flag, so a paused group covers and pauses even its top form.
// Lifting it resumes forms from the top down to the first one that pauses what it covers.
void UIComponent::SetUIGroupPause(std::string_view name, bool pause) {
  UIGroup* g = GetUIGroup(name);
  if (!g || g->pause_ == pause) return;
  g->pause_ = pause;
  g->Refresh();
}

void UIComponent::Fail(const Loading& request, std::string message) {
  engine::Log::Warning(message);
  OpenUIFormFailureEventArgs e;
  e.serialId = request.serialId;
  e.uiFormAssetName = request.assetName;
  e.uiGroupName = request.groupName;
  e.pauseCoveredUIForm = request.pauseCoveredUIForm;
  e.errorMessage = std::move(message);
  e.userData = request.userData;
  FireEvent(this, std::move(e));
}

// The id is taken before the arguments are checked, so a refused open also returns one. The
// outcome is told by event, not by the return value.
int UIComponent::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, int priority,
                            bool pauseCoveredUIForm, engine::UserData userData) {
  auto request = std::make_shared<Loading>();
  request->serialId = ++nextSerialId_;
  request->assetName = uiFormAssetName;
  request->groupName = uiGroupName;
  request->pauseCoveredUIForm = pauseCoveredUIForm;
  request->userData = std::move(userData);
  const std::string where = "Open UI form " + std::to_string(request->serialId) + " ('" + uiFormAssetName + "')";
  auto* resources = FrameworkRegistry::Get<ResourceComponent>();
  std::string problem;
  if (uiFormAssetName.empty())
    problem = "the asset name is empty";
  else if (!HasUIGroup(uiGroupName))
    problem = "UI group '" + uiGroupName + "' does not exist";
  else if (!resources)
    problem = "there is no resource manager";
  if (!problem.empty()) {
    Fail(*request, where + ": " + problem);
    return request->serialId;
  }
  // The request must be listed before LoadAsset is called, since Complete ignores a request it
  // cannot find in loading_.
  loading_.push_back(request);
  // Cached instances still wait for the resource manager's answer, so every open
  // completes on a later frame and in request order.
  std::weak_ptr<Loading> weak = request;
  LoadAssetCallbacks callbacks;
  // If the open was cancelled meanwhile, the lock fails and the loaded asset is ignored.
  callbacks.success = [this, weak](const std::string&, const Asset& asset, float duration, const engine::UserData&) {
    if (auto r = weak.lock()) Complete(*r, &asset, duration, {});
  };
  callbacks.failure = [this, weak](const std::string&, LoadResourceStatus status, const std::string& message,
                                   const engine::UserData&) {
    if (auto r = weak.lock())
      Complete(*r, nullptr, 0, std::string("asset did not load (") + LoadResourceStatusName(status) + "): " + message);
  };
  resources->LoadAsset(uiFormAssetName, std::move(callbacks), priority);
  return request->serialId;
}

// Ends one pending open. A null asset means the load failed, with the cause in loadError.
void UIComponent::Complete(Loading& request, const Asset* asset, float duration, const std::string& loadError) {
  auto self = std::find_if(loading_.begin(), loading_.end(), [&](auto& p) { return p.get() == &request; });
  if (self == loading_.end()) return;
  // request refers to a record owned by the list, so keep shares ownership before the entry is
  // erased and holds it through the hooks and events below.
  std::shared_ptr<Loading> keep = *self;
  loading_.erase(self);
  const std::string where = "Open UI form " + std::to_string(request.serialId) + " ('" + request.assetName + "')";
  // Looked up again because the group's root may have been destroyed while the asset was loading.
  UIGroup* group = GetUIGroup(request.groupName);
  if (!group || !group->Root()) {
    Fail(request, where + ": UI group '" + request.groupName + "' no longer exists");
    return;
  }
  if (!asset) {
    Fail(request, where + ": " + loadError);
    return;
  }
  UIFormLogic* logic = nullptr;
  // Instances destroyed since they were closed are dropped first, so a match below has a living
  // logic.
  cache_.erase(std::remove_if(cache_.begin(), cache_.end(), [](auto& c) { return !c.logic; }), cache_.end());
  for (auto it = cache_.begin(); it != cache_.end(); ++it)
    if (it->assetName == request.assetName) {
      logic = it->logic.Get();
      // Taken out of the cache so that one instance cannot serve two open forms. The search takes
      // the instance closed longest ago: if A was closed as 4 and then as 7, the next open of A
      // reuses the one from 4.
      cache_.erase(it);
      break;
    }
  if (!logic) {
    std::string error;
    // A failed parse is not cached, so the next open of the same asset parses it again.
    auto tpl = templates_->Get(*asset, error);
    if (!tpl) {
      Fail(request, where + ": " + error);
      return;
    }
    engine::SceneObject* object = engine::InstantiateTemplate(GetScene(), *tpl, group->Root(), error);
    if (!object) {
      Fail(request, where + ": " + error);
      return;
    }
    // The game finds the form an instance came from by this suffix.
    object->SetName(object->Name() + "(Clone)");
    logic = object->GetComponent<UIFormLogic>();
    // A template without a form logic gets a plain one, so the code below can rely on logic being
    // set.
    if (!logic) logic = object->AddComponent<UIFormLogic>();
  }
  auto form = std::make_unique<UIForm>();
  form->serialId_ = request.serialId;
  form->assetName_ = request.assetName;
  form->group_ = group;
  form->logic_.Reset(logic);
  form->object_.Reset(&logic->Owner());
  form->pauseCoveredUIForm_ = request.pauseCoveredUIForm;
  UIForm* raw = form.get();
  forms_.push_back(std::move(form));
  logic->form_ = raw;
  engine::SceneObject& object = logic->Owner();
  // The cache matches by asset name alone, so a reused instance may still hang under another
  // group's root.
  if (object.Parent() != group->Root()) object.SetParent(group->Root(), false);
  object.SetAsLastSibling();
  object.SetActive(true);
  // The flag belongs to the instance, not to the form record. A reused instance therefore skips
  // OnInit and hears only OnOpen.
  if (!logic->initialized_) {
    logic->initialized_ = true;
    logic->OnInit(request.userData);
  }
  // The front of the list is the top of the group, matching the last sibling set above. OnOpen
  // comes before Refresh, so the form hears that it is open before this refresh sends it depth or
  // cover hooks.
  group->forms_.insert(group->forms_.begin(), raw);
  logic->OnOpen(request.userData);
  group->Refresh();

  OpenUIFormSuccessEventArgs e;
  e.serialId = request.serialId;
  e.uiFormAssetName = request.assetName;
  e.uiGroupName = request.groupName;
  e.uiForm.Reset(logic);
  e.duration = duration;
  e.userData = request.userData;
  FireEvent(this, std::move(e));
}

// An id that is still loading is simply forgotten, with no close or failure event. Only an id that
// is not loading is looked up among the open forms.
void UIComponent::CloseUIForm(int serialId, engine::UserData userData) {
  for (auto it = loading_.begin(); it != loading_.end(); ++it)
    if ((*it)->serialId == serialId) {
      loading_.erase(it);
      return;
    }
  UIForm* form = GetUIForm(serialId);
  if (!form) {
    engine::Log::Warning("Close UI form " + std::to_string(serialId) + ": no such form is open");
    return;
  }
  CloseUIForm(form, std::move(userData));
}

void UIComponent::CloseUIForm(UIFormLogic* logic, engine::UserData userData) {
  if (!logic || !logic->form_) {
    engine::Log::Warning("Close UI form: the form is not open");
    return;
  }
  CloseUIForm(logic->form_, std::move(userData));
}

void UIComponent::CloseUIForm(UIForm* form, engine::UserData userData) {
  // The pointer is only compared until it is found in forms_, so null or an unknown pointer ends
  // in the warning without being read.
  auto owned = std::find_if(forms_.begin(), forms_.end(), [&](auto& f) { return f.get() == form; });
  if (!form || owned == forms_.end()) {
    engine::Log::Warning("Close UI form: the form is not open");
    return;
  }
  UIGroup* group = form->group_;
  // Copied now because the form record is gone by the time the event is built.
  int serialId = form->serialId_;
  std::string assetName = form->assetName_;
  UIFormLogic* logic = form->Logic();
  auto& stack = group->forms_;
  // Leaves the stack before the hooks run, so a refresh started from a hook cannot reveal or
  // resume the closing form.
  stack.erase(std::remove(stack.begin(), stack.end(), form), stack.end());
  if (logic) {
    // A closing form leaves covered and paused, as if everything were on top of it.
    if (!form->covered_) {
      form->covered_ = true;
      logic->OnCover();
    }
    if (!form->paused_) {
      form->paused_ = true;
      logic->OnPause();
    }
    logic->OnClose(false, userData);
    // Cleared only after OnClose, so SerialId still answers with the real id inside that hook.
    logic->form_ = nullptr;
    logic->Owner().SetActive(false);
    cache_.push_back({assetName, engine::Ref<UIFormLogic>(logic)});
  }
  // Searched again because the hooks may have added or removed forms, which would leave the
  // earlier iterator invalid.
  forms_.erase(std::find_if(forms_.begin(), forms_.end(), [&](auto& f) { return f.get() == form; }));
  group->Refresh();

  CloseUIFormCompleteEventArgs e;
  e.serialId = serialId;
  e.uiFormAssetName = assetName;
  e.uiGroupName = group->name_;
  e.userData = std::move(userData);
  FireEvent(this, std::move(e));
}

void UIComponent::CloseAllLoadedUIForms(engine::UserData userData) {
  std::vector<int> ids;
  for (auto& f : forms_) ids.push_back(f->serialId_);
  // Each id is looked up again, since closing one form may have closed another through its hooks.
  // Opens still loading are left alone.
  for (int id : ids)
    if (UIForm* f = GetUIForm(id)) CloseUIForm(f, userData);
}

void UIComponent::CloseAllLoadingUIForms() { loading_.clear(); }

void UIComponent::RefocusUIForm(UIForm* form, engine::UserData userData) {
  if (!form || !form->group_ || !form->group_->GetUIForm(form->serialId_)) {
    engine::Log::Warning("Refocus UI form: the form is not open");
    return;
  }
  auto& stack = form->group_->forms_;
  stack.erase(std::remove(stack.begin(), stack.end(), form), stack.end());
  stack.insert(stack.begin(), form);
  if (auto* o = form->Object()) o->SetAsLastSibling();
  form->group_->Refresh();
  // Comes after Refresh, so a form that was covered or paused gets its reveal and resume hooks
  // first.
  if (auto* logic = form->Logic()) logic->OnRefocus(userData);
}

UIForm* UIComponent::GetUIForm(int serialId) const {
  for (auto& f : forms_)
    if (f->serialId_ == serialId) return f.get();
  return nullptr;
}

// Returns the form opened earliest, while the group's lookup by name returns the topmost. With A
// open as 4 and then 7, this gives 4 and the group gives 7.
UIForm* UIComponent::GetUIForm(std::string_view assetName) const {
  for (auto& f : forms_)
    if (f->assetName_ == assetName) return f.get();
  return nullptr;
}

std::vector<UIForm*> UIComponent::GetUIForms(std::string_view assetName) const {
  std::vector<UIForm*> out;
  for (auto& f : forms_)
    if (f->assetName_ == assetName) out.push_back(f.get());
  return out;
}

std::vector<UIForm*> UIComponent::GetAllLoadedUIForms() const {
  std::vector<UIForm*> out;
  for (auto& f : forms_) out.push_back(f.get());
  return out;
}

bool UIComponent::IsLoadingUIForm(int serialId) const {
  return std::any_of(loading_.begin(), loading_.end(), [&](auto& l) { return l->serialId == serialId; });
}

bool UIComponent::IsLoadingUIForm(std::string_view assetName) const {
  return std::any_of(loading_.begin(), loading_.end(), [&](auto& l) { return l->assetName == assetName; });
}

std::vector<int> UIComponent::GetAllLoadingUIFormSerialIds() const {
  std::vector<int> out;
  for (auto& l : loading_) out.push_back(l->serialId);
  return out;
}

void UIComponent::Update() {
  auto* e = engine::Engine::Current();
  float dt = e ? static_cast<float>(e->GetClock().deltaTime) : 0.f;
  float realDt = e ? static_cast<float>(e->GetClock().unscaledDeltaTime) : 0.f;
  std::vector<int> ids;
  for (auto& f : forms_) ids.push_back(f->serialId_);
  for (int id : ids) {
    UIForm* form = GetUIForm(id);
    if (!form) continue;
    UIFormLogic* logic = form->Logic();
    // The form must leave the group's stack before its record is freed, or the stack would keep a
    // dangling pointer.
    if (!logic) {
      // Destroyed elsewhere: forget it so queries stop answering for a dead form.
      auto& stack = form->group_->forms_;
      stack.erase(std::remove(stack.begin(), stack.end(), form), stack.end());
      UIGroup* group = form->group_;
      forms_.erase(std::find_if(forms_.begin(), forms_.end(), [&](auto& f) { return f.get() == form; }));
      group->Refresh();
      continue;
    }
    // Only pausing stops updates; a form that is covered but not paused still gets them.
    if (!form->paused_) logic->OnUpdate(dt, realDt);
  }
}

void UIComponent::OnDestroy() {
  for (auto& f : forms_)
    if (auto* logic = f->Logic()) {
      // Passes true where an ordinary close passes false, so a form can tell shutdown apart. No
      // cover, pause or completion event is sent here.
      logic->OnClose(true, {});
      logic->form_ = nullptr;
    }
  forms_.clear();
  // Pending asset callbacks now find their weak pointers expired and do nothing.
  loading_.clear();
  FrameworkComponent::OnDestroy();
}

void RegisterUIFormComponents() {
  engine::ComponentFactory::Register(
      "UIFormLogic", [](engine::SceneObject& owner, const nlohmann::json&, std::string&) -> engine::Component* {
        return owner.AddComponent<UIFormLogic>();
      });
}

}  // namespace vk::fw
