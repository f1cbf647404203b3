#pragma once
#include "ui/u_gui_form.h"

namespace Vaskel {

// The debug form: a grown-up testing a build closes it, jumps the profile to level 9
// or asks for an interstitial advert. Opened only where the build allows cheats.
class GMForm : public UGuiForm {
 public:
  const char* TypeName() const override { return "GMForm"; }
  static constexpr int DebugLevel = 9;

  void OnCloseBtnClick();
  void OnSetLevelBtnClick();
  void OnPlayADBtnClick();

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
};

}  // namespace Vaskel
