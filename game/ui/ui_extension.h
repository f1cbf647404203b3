#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/user_data.h"
#include "ui/ui_form_id.h"

namespace vk::fw {
class UIComponent;
class UIForm;
class UIFormLogic;
}  // namespace vk::fw

namespace Vaskel {

class UGuiForm;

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

  static void ShowNextForm(vk::fw::UIComponent& uiComponent, const std::string& assetName);
  static void Init();
};

}  // namespace Vaskel
