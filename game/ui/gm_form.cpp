#include "ui/gm_form.h"

#include "platform/ads_type.h"
#include "platform/platform_component.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"

namespace Vaskel {

void GMForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  BindButton("Content/BtnClose", [this] { OnCloseBtnClick(); });
  BindButton("Content/Panel/BtnSetLevel", [this] { OnSetLevelBtnClick(); });
  BindButton("Content/Panel/BtnPlayAD", [this] { OnPlayADBtnClick(); });
}

void GMForm::OnCloseBtnClick() { Close(); }

void GMForm::OnSetLevelBtnClick() {
  auto& players = PlayerService::Instance();
  if (auto* profile = players.UserData()) {
    profile->SetCurrentLevel(DebugLevel);
    players.SaveUserData();
  }
}

void GMForm::OnPlayADBtnClick() {
  if (auto* platform = GameEntry::Platform()) platform->ShowAd(AdsType::AT_Interstitial, "1");
}

}  // namespace Vaskel
