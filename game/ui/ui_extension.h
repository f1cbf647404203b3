#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine.h"

#include "engine/user_data.h"
#include "ui/ui_form_id.h"

namespace vk::engine {
class CanvasGroup;
class Component;
class Slider;
}  // namespace vk::engine

namespace vk::fw {
class UIComponent;
class UIForm;
class UIFormLogic;
}  // namespace vk::fw

namespace Vaskel {

class UGuiForm;

// The pending result of an awaited open: done once the form manager answered, with
// the form on success or the manager's message on failure.
struct UIFormTask {
  bool done = false;
  bool failed = false;
  vk::fw::UIFormLogic* form = nullptr;
  std::string errorMessage;
  std::function<void(const UIFormTask&)> onDone;
};

// Forms opened, found and closed by their UIFormId through the form table.
class UIExtension {
 public:
  // The serial id the form manager gave the open, or none: no form table or row
  // (warned), or a single-instance form that is already open or loading (silently,
  // since a repeated tap is the usual cause).
  static std::optional<int> OpenUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId,
                                       vk::engine::UserData userData = {});
  static std::optional<int> OpenUIForm(vk::fw::UIComponent& uiComponent, int uiFormId,
                                       vk::engine::UserData userData = {});

  // An empty group name asks every group.
  static bool HasUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId, const std::string& uiGroupName = "");
  static bool IsLoadingUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId);
  static UGuiForm* GetUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId,
                             const std::string& uiGroupName = "");
  // Every open form of the id's asset; none (warned) without its row.
  static std::optional<std::vector<vk::fw::UIForm*>> GetUIForms(vk::fw::UIComponent& uiComponent, UIFormId uiFormId);
  // Open forms in "Second" and "Third" together; in one group (0 when it is missing).
  static int GetIUIGroup(vk::fw::UIComponent& uiComponent);
  static int GetIUICount(vk::fw::UIComponent& uiComponent, const std::string& groupName);

  // One awaited open at a time: a second replaces the first, whose task then never
  // completes. Tasks complete only once InitEvent has subscribed the answers.
  static std::shared_ptr<UIFormTask> AwaitOpenUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId,
                                                     vk::engine::UserData userData = {});
  static void InitEvent(vk::fw::UIComponent& uiComponent);
  static std::optional<int> AwaitedSerialId() { return s_UIFormSerialId; }

  // Linear steps each frame to the target, run as a routine of `owner`; a duration of
  // 0 or less sets the target at once.
  static vk::engine::RoutineHandle FadeToAlpha(vk::engine::Component& owner, vk::engine::CanvasGroup& canvasGroup,
                                               float alpha, float duration);
  static vk::engine::RoutineHandle SmoothValue(vk::engine::Component& owner, vk::engine::Slider& slider, float value,
                                               float duration);

  // Closing a form of the group "Third" lets the next pending form open.
  static void CloseUIForm(vk::fw::UIComponent& uiComponent, vk::fw::UIFormLogic* uiForm);
  static void CloseUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId);
  // Through the registry's UI component; used by the forms themselves.
  static void CloseUIForm(vk::fw::UIFormLogic* uiForm);

  struct UIShowData {
    int Id = 0;
    std::string AssetName;
    vk::engine::UserData UserData;
    int Priority = 0;
  };
  inline static std::vector<UIShowData> FormDictionary;
  inline static bool IsShowForm = false;

  // `assetName` is the closed form's object name; its instance suffix "(Clone)" is
  // dropped when present.
  static void ShowNextForm(vk::fw::UIComponent& uiComponent, const std::string& assetName);
  static void Init();

 private:
  inline static std::optional<int> s_UIFormSerialId;
  inline static std::shared_ptr<UIFormTask> s_UIFormTcs;
  inline static bool s_EventsSubscribed = false;
  inline static vk::fw::UIComponent* s_EventsOwner = nullptr;
};

}  // namespace Vaskel
