#pragma once
#include "engine/user_data.h"
#include "ui/ui_form_id.h"
#include "util/singleton.h"

namespace Vaskel {

// Shows or hides one form by its id, for the screens that toggle the gain form.
class UiManager : public VKInstance<UiManager> {
 public:
  void InitData() override {}
  void ShowLayer(UIFormId formId, bool isShow, vk::engine::UserData userData = {});
  void ShowGetLayer(bool isShow, vk::engine::UserData userData = {});
};

}  // namespace Vaskel
