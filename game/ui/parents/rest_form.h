#pragma once
#include "ui/u_gui_form.h"

namespace Vaskel {

// The friendly screen that replaces the home screen once the day's play time is used
// up. It lifts by itself on the next day, or when a grown-up passes the gate and grants
// ten more minutes. Children: "Content/mTitle", "Content/mInfo", "Content/BtnParent".
class RestForm : public UGuiForm {
 public:
  const char* TypeName() const override { return "RestForm"; }
  void OnBtnParentClick();

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  double nextCheck_ = 0;
};

}  // namespace Vaskel
