#include "ui/parents/rest_form.h"

#include "engine/engine.h"
#include "profile/parent_service.h"
#include "startup/game_entry.h"
#include "ui/parents/parent_gate_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {

void RestForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  BindButton("Content/BtnParent", [this] { OnBtnParentClick(); });
}

void RestForm::OnBtnParentClick() {
  auto* ui = GameEntry::UI();
  if (!ui) return;
  UIExtension::OpenUIForm(*ui, UIFormId::ParentGateForm, ParentGateRequest{[] {
    ParentService::Instance().GrantExtraMinutes();
  }});
}

void RestForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
  auto* engine = vk::engine::Engine::Current();
  if (!engine || IsLeave()) return;
  const double now = engine->GetClock().realtimeSinceStartup;
  if (now < nextCheck_) return;
  nextCheck_ = now + 0.5;
  // A new day, or minutes granted: the child may play again.
  if (!ParentService::Instance().LimitReached()) Close(true);
}

}  // namespace Vaskel
