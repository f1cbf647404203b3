#include "ui/ui_extension.h"

#include "data/gm_ui_form_info.h"
#include "engine/log.h"
#include "entity/asset_utility.h"
#include "framework/data_table.h"
#include "framework/ui.h"
#include "startup/game_entry.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

namespace {
const GMUIFormInfo* FindFormRow(int uiFormId) {
  auto* dataTables = GameEntry::DataTable();
  auto* table = dataTables ? dataTables->GetDataTable<GMUIFormInfo>() : nullptr;
  return table ? table->GetDataRow(uiFormId) : nullptr;
}

std::string FormAssetOf(const GMUIFormInfo& row) { return AssetUtility::GetUIFormAsset(row.AssetName); }

// How many characters the form manager's instance names add to the asset name:
// "(Clone)" on the object of each opened form.
constexpr size_t kInstanceSuffixLength = 7;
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
  if (!row->AllowMultiInstance) {
    if (uiComponent.IsLoadingUIForm(assetName) || uiComponent.HasUIForm(assetName)) return std::nullopt;
  }
  return uiComponent.OpenUIForm(assetName, row->UIGroupName, 0, row->PauseCoveredUIForm, std::move(userData));
}

bool UIExtension::HasUIForm(vk::fw::UIComponent& uiComponent, UIFormId uiFormId, const std::string& uiGroupName) {
  const GMUIFormInfo* row = FindFormRow(static_cast<int>(uiFormId));
  if (!row) return false;
  const std::string assetName = FormAssetOf(*row);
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
  return form ? dynamic_cast<UGuiForm*>(form->Logic()) : nullptr;
}

void UIExtension::CloseUIForm(vk::fw::UIComponent& uiComponent, vk::fw::UIFormLogic* uiForm) {
  if (!uiForm || !uiForm->GetUIForm()) return;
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

void UIExtension::ShowNextForm(vk::fw::UIComponent& uiComponent, const std::string& assetName) {
  const std::string closed =
      assetName.size() >= kInstanceSuffixLength ? assetName.substr(0, assetName.size() - kInstanceSuffixLength) : "";
  for (auto it = FormDictionary.begin(); it != FormDictionary.end(); ++it) {
    if (it->AssetName == closed) {
      FormDictionary.erase(it);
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
}

}  // namespace Vaskel
