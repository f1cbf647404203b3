/*
 * Opens, finds and closes forms by id. An id leads to a data table row and the row to an asset
 * name, which is what the UI component is asked about, so an id without a row can be neither
 * opened nor found. Shared static state holds a queue of forms, which moves on when a form of the
 * "Third" group closes, and one awaited open, which the events subscribed in InitEvent complete.
 * Fades and slider moves run on one common interpolation routine.
 */
#include "ui/ui_extension.h"

#include "data/gm_ui_form_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_canvas.h"
#include "engine/ui_slider.h"
#include "framework/event_pool.h"
#include "entity/asset_utility.h"
#include "framework/data_table.h"
#include "framework/ui.h"
#include "startup/game_entry.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

namespace {
// Null covers a missing table component, a missing table and a missing row alike, so callers need
// one check.
const GMUIFormInfo* FindFormRow(int uiFormId) {
  auto* dataTables = GameEntry::DataTable();
  auto* table = dataTables ? dataTables->GetDataTable<GMUIFormInfo>() : nullptr;
  return table ? table->GetDataRow(uiFormId) : nullptr;
}

std::string FormAssetOf(const GMUIFormInfo& row) { return AssetUtility::GetUIFormAsset(row.AssetName); }

constexpr std::string_view kInstanceSuffix = "(Clone)";

// "Shop(Clone)" becomes "Shop"; a name without the suffix comes back unchanged. The length test
// comes first because the unsigned subtraction would wrap on a shorter name.
std::string StripInstanceSuffix(const std::string& name) {
  if (name.size() >= kInstanceSuffix.size() &&
      name.compare(name.size() - kInstanceSuffix.size(), kInstanceSuffix.size(), kInstanceSuffix) == 0)
    return name.substr(0, name.size() - kInstanceSuffix.size());
  return name;
}

// Reads the start value once, then sets a point on the line to the target each frame. From 0 to 1
// in 0.5 seconds with frames of 0.25 seconds it sets 0.5, then 1. The factor is capped at 1 so a
// long frame can't overshoot, and without an engine the first pass goes straight to the target.
vk::engine::Routine LerpCo(std::function<float()> get, std::function<void(float)> set, float target,
                           float duration) {
  const float start = get();
  float elapsed = 0;
  while (elapsed < duration) {
    auto* engine = vk::engine::Engine::Current();
    elapsed += engine ? static_cast<float>(engine->GetClock().deltaTime) : duration;
    const float t = elapsed >= duration ? 1.0f : elapsed / duration;
    set(start + (target - start) * t);
    co_await vk::engine::WaitForEndOfFrame{};
  }
  set(target);
}
}  // namespace

std::optional<int> UIExtension::OpenUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId,
                                           vk::engine::UserData userData) {
  return OpenUIForm(uiComponent, static_cast<int>(uiFormId), std::move(userData));
}

std::optional<int> UIExtension::OpenUIForm(vk::fw::UIComponent& uiComponent, int uiFormId,
                                           vk::engine::UserData userData) {
  const GMUIFormInfo* row = FindFormRow(uiFormId);
  if (!row) {
    vk::engine::Log::Warning("Can not load UI form '" + std::to_string(uiFormId) + "' from data table.");
    return std::nullopt;
  }
  const std::string assetName = FormAssetOf(*row);
  // A form limited to one instance is refused while it is open and also while it is still loading,
  // so two quick requests don't open it twice. The caller gets the same empty result as for a
  // missing row, but no warning.
  if (!row->AllowMultiInstance) {
    if (uiComponent.IsLoadingUIForm(assetName) || uiComponent.HasUIForm(assetName)) return std::nullopt;
  }
  return uiComponent.OpenUIForm(assetName, row->UIGroupName, 0, row->PauseCoveredUIForm, std::move(userData));
}

bool UIExtension::HasUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId, const std::string& uiGroupName) {
  const GMUIFormInfo* row = FindFormRow(static_cast<int>(uiFormId));
  if (!row) return false;
  const std::string assetName = FormAssetOf(*row);
  // No group name means the search covers the whole UI component; a group name that doesn't exist
  // gives false.
  if (uiGroupName.empty()) return uiComponent.HasUIForm(assetName);
  auto* group = uiComponent.GetUIGroup(uiGroupName);
  return group && group->HasUIForm(assetName);
}

bool UIExtension::IsLoadingUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId) {
  const GMUIFormInfo* row = FindFormRow(static_cast<int>(uiFormId));
  return row && uiComponent.IsLoadingUIForm(FormAssetOf(*row));
}

UGuiForm* UIExtension::GetUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId,
                                 const std::string& uiGroupName) {
  const GMUIFormInfo* row = FindFormRow(static_cast<int>(uiFormId));
  if (!row) return nullptr;
  const std::string assetName = FormAssetOf(*row);
  vk::fw::UIForm* form = nullptr;
  if (uiGroupName.empty()) {
    form = uiComponent.GetUIForm(assetName);
  } else if (auto* group = uiComponent.GetUIGroup(uiGroupName)) {
    form = group->GetUIForm(assetName);
  }
  // The cast gives null for a form whose logic isn't a UGuiForm, so null doesn't prove that the
  // form is closed.
  return form ? dynamic_cast<UGuiForm*>(form->Logic()) : nullptr;
}

void UIExtension::CloseUIForm(vk::fw::UIComponent& uiComponent, vk::fw::UIFormLogic* uiForm) {
  if (!uiForm || !uiForm->GetUIForm()) return;
  // Group and object name are read before the close, so nothing is asked of the form afterwards.
  // They decide whether the queue moves on and which entry leaves it.
  auto* group = uiForm->GetUIForm()->Group();
  const bool third = group && group->Name() == "Third";
  const std::string objectName = uiForm->Owner().Name();
  uiComponent.CloseUIForm(uiForm);
  if (third) ShowNextForm(uiComponent, objectName);
}

void UIExtension::CloseUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId) {
  if (auto* form = GetUIForm(uiComponent, uiFormId)) {
    CloseUIForm(uiComponent, form);
    return;
  }
  vk::engine::Log::Warning("Can not close UI form '" + std::string(UIFormIdName(uiFormId)) + "'");
}

void UIExtension::CloseUIForm(vk::fw::UIFormLogic* uiForm) {
  if (auto* ui = GameEntry::UI()) CloseUIForm(*ui, uiForm);
}

// Drops the closed form's entry, then opens the front one. With A and B queued, closing "A(Clone)"
// erases A and opens B; B stays in the queue while it shows and leaves it when it closes in turn.
void UIExtension::ShowNextForm(vk::fw::UIComponent& uiComponent, const std::string& assetName) {
  const std::string closed = StripInstanceSuffix(assetName);
  for (auto it = FormDictionary.begin(); it != FormDictionary.end(); ++it) {
    if (it->AssetName == closed) {
      FormDictionary.erase(it);
      // Erasing invalidates the iterator, so the loop has to end here; just the first matching
      // entry goes.
      break;
    }
  }
  IsShowForm = false;
  if (!FormDictionary.empty()) {
    const UIShowData& next = FormDictionary.front();
    OpenUIForm(uiComponent, next.Id, next.UserData);
  }
}

void UIExtension::Init() {
  FormDictionary.clear();
  IsShowForm = false;
  // With no serial id, finish ignores a late answer to an open that was awaited before the reset.
  s_UIFormSerialId.reset();
}

std::optional<std::vector<vk::fw::UIForm*>> UIExtension::GetUIForms(vk::fw::UIComponent& uiComponent,
                                                                    UIFormId uiFormId) {
  const GMUIFormInfo* row = FindFormRow(static_cast<int>(uiFormId));
  if (!row) {
    vk::engine::Log::Warning("Can not load UI form '" + std::string(UIFormIdName(uiFormId)) + "' from data table.");
    // An empty optional means the id has no row, which callers can tell apart from the outcome of
    // the search itself.
    return std::nullopt;
  }
  return uiComponent.GetUIForms(FormAssetOf(*row));
}

int UIExtension::GetIUICount(vk::fw::UIComponent& uiComponent, const std::string& groupName) {
  auto* group = uiComponent.GetUIGroup(groupName);
  return group ? group->UIFormCount() : 0;
}

int UIExtension::GetIUIGroup(vk::fw::UIComponent& uiComponent) {
  // Forms in "First" are left out, so the sum is the number of forms in the two groups above the
  // full screens.
  return GetIUICount(uiComponent, "Second") + GetIUICount(uiComponent, "Third");
}

std::shared_ptr<UIFormTask> UIExtension::AwaitOpenUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId,
                                                         vk::engine::UserData userData) {
  auto task = std::make_shared<UIFormTask>();
  // There is one slot for the task and its serial id, so a new call takes it over from an earlier
  // one. InitEvent must have run, since its subscriptions are what complete a task that was really
  // requested.
  s_UIFormTcs = task;
  s_UIFormSerialId = OpenUIForm(uiComponent, uiFormId, std::move(userData));
  if (!s_UIFormSerialId) {
    // Nothing was asked of the form manager, so no answer would ever come.
    task->done = true;
    // The task comes back already done, and onDone isn't called for it, so callers should look at
    // done before they wait.
    task->failed = true;
    task->errorMessage = "form '" + std::string(UIFormIdName(uiFormId)) + "' was not opened";
    s_UIFormTcs.reset();
  }
  return task;
}

void UIExtension::InitEvent(vk::fw::UIComponent& uiComponent) {
  auto* events = GameEntry::Event();
  // Returns before anything is marked as subscribed, so a later call can still subscribe once the
  // event component exists.
  if (!events) return;
  // A new UI component (a new run) needs its own subscriptions.
  if (s_EventsSubscribed && s_EventsOwner == &uiComponent) return;
  s_EventsSubscribed = true;
  s_EventsOwner = &uiComponent;
  auto finish = [](int serialId, auto fill) {
    if (!s_UIFormTcs || !s_UIFormSerialId || *s_UIFormSerialId != serialId) return;
    // The slot is emptied before onDone runs, so the callback may await another form without
    // having its new task wiped afterwards.
    auto task = std::move(s_UIFormTcs);
    s_UIFormTcs.reset();
    s_UIFormSerialId.reset();
    fill(*task);
    task->done = true;
    if (task->onDone) task->onDone(*task);
  };
  events->Subscribe<vk::fw::OpenUIFormSuccessEventArgs>(
      [finish](const void*, const vk::fw::OpenUIFormSuccessEventArgs& e) {
        finish(e.serialId, [&](UIFormTask& t) { t.form = e.Logic(); });
      });
  events->Subscribe<vk::fw::OpenUIFormFailureEventArgs>(
      [finish](const void*, const vk::fw::OpenUIFormFailureEventArgs& e) {
        finish(e.serialId, [&](UIFormTask& t) {
          t.failed = true;
          t.errorMessage = e.errorMessage;
        });
      });
}

vk::engine::RoutineHandle UIExtension::FadeToAlpha(vk::engine::Component& owner, vk::engine::CanvasGroup& canvasGroup,
                                                   float alpha, float duration) {
  // Sets the value at once and returns an empty handle, as no routine is started.
  if (duration <= 0) {
    canvasGroup.alpha = alpha;
    return {};
  }
  // The group may go away during the fade; the Ref is checked on each access, and the setter then
  // does nothing. The routine belongs to the owner, so a UGuiForm passed as owner ends the fade
  // when its Close stops its routines.
  vk::engine::Ref<vk::engine::CanvasGroup> group(&canvasGroup);
  return vk::engine::StartRoutine(
      owner, LerpCo([group] { return group.Get() ? group.Get()->alpha : 0.0f; },
                    [group](float v) {
                      if (auto* g = group.Get()) g->alpha = v;
                    },
                    alpha, duration));
}

vk::engine::RoutineHandle UIExtension::SmoothValue(vk::engine::Component& owner, vk::engine::Slider& slider,
                                                   float value, float duration) {
  if (duration <= 0) {
    slider.SetValue(value);
    return {};
  }
  // Held and checked in the same way as the canvas group in FadeToAlpha, but each step goes
  // through SetValue and not straight into a field.
  vk::engine::Ref<vk::engine::Slider> target(&slider);
  return vk::engine::StartRoutine(owner, LerpCo([target] { return target.Get() ? target.Get()->Value() : 0.0f; },
                                                [target](float v) {
                                                  if (auto* s = target.Get()) s->SetValue(v);
                                                },
                                                value, duration));
}

}  // namespace Vaskel
