#include "ui/battle_screens.h"

#include <any>
#include <memory>

#include "battle/battle_events.h"
#include "battle/hint_data.h"
#include "battle/settlement_data.h"
#include "framework/event_pool.h"
#include "framework/ui.h"
#include "startup/game_entry.h"
#include "ui/guide_service.h"
#include "ui/ui_extension.h"
#include "ui/ui_form_id.h"

namespace Vaskel {

namespace {

void Answer(const BattleScreenEventArgs& e) {
  if (e.Request == BattleScreenRequest::CountDownGo) {
    GuideService::Instance().TestingGuide();
    return;
  }
  auto* ui = GameEntry::UI();
  if (!ui) return;
  switch (e.Request) {
    case BattleScreenRequest::ShowHud:
      UIExtension::OpenUIForm(*ui, UIFormId::GameForm);
      break;
    case BattleScreenRequest::CloseHome:
      if (UIExtension::HasUIForm(*ui, UIFormId::HomeForm)) UIExtension::CloseUIForm(*ui, UIFormId::HomeForm);
      break;
    case BattleScreenRequest::ShowSettlement:
      if (auto* data = std::any_cast<std::shared_ptr<SettlementData>>(&e.UserData)) {
        UIExtension::OpenUIForm(*ui, UIFormId::SettlementForm, vk::engine::UserData(*data));
        UIExtension::CloseUIForm(*ui, UIFormId::GameForm);
      }
      break;
    case BattleScreenRequest::ShowCountDown:
      if (auto* hint = std::any_cast<HintData>(&e.UserData)) UIExtension::OpenUIForm(*ui, UIFormId::HintForm, *hint);
      break;
    case BattleScreenRequest::CountDownGo:
      break;
  }
}

}  // namespace

void AnswerBattleScreens(vk::fw::EventComponent& events) {
  events.Subscribe<BattleScreenEventArgs>([](const void*, const BattleScreenEventArgs& e) { Answer(e); });
}

}  // namespace Vaskel
