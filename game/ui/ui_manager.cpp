/*
 * Turns a show or hide request into calls on UIExtension, and does nothing while there is no UI
 * component.
 */
#include "ui/ui_manager.h"

#include "framework/ui.h"
#include "startup/game_entry.h"
#include "ui/ui_extension.h"

namespace Vaskel {

void UiManager::ShowLayer(UIFormId formId, bool isShow, vk::engine::UserData userData) {
  auto* ui = GameEntry::UI();
  if (!ui) return;
  if (isShow) {
    // The serial id is dropped, so callers don't learn whether the form opened.
    UIExtension::OpenUIForm(*ui, formId, std::move(userData));
  } else if (UIExtension::HasUIForm(*ui, formId)) {
    UIExtension::CloseUIForm(*ui, formId);
  }
}

void UiManager::ShowGetLayer(bool isShow, vk::engine::UserData userData) {
  ShowLayer(UIFormId::GainForm, isShow, std::move(userData));
}

}  // namespace Vaskel
