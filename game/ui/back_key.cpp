#include "ui/back_key.h"

#include <memory>
#include <string_view>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "engine/engine.h"
#include "engine/input_system.h"
#include "engine/scene_object.h"
#include "engine/ui_selectable.h"
#include "entity/asset_utility.h"
#include "framework/procedure.h"
#include "framework/ui.h"
#include "startup/game_entry.h"
#include "startup/procedure_battle.h"
#include "ui/loading_form.h"
#include "ui/pause_form.h"
#include "ui/settlement_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {

namespace {

void FireState(GameState state, vk::engine::UserData data = {}) {
  if (auto* events = GameEntry::Event()) events->Fire(nullptr, GameStateChangeEventArgs(state, std::move(data)));
}

// Forms of the pop-up groups that are not pop-ups a child closes: the loading screen,
// the countdown and hints, the ranking rows, toasts, the guide's pointer over the
// screen it explains and the debug form.
bool IsPopUp(const std::string& asset) {
  for (std::string_view other : {"LoadingForm", "HintForm", "GameRankNode", "MsgDialog", "GuideForm", "GMForm"})
    if (asset == AssetUtility::GetUIFormAsset(other)) return false;
  return true;
}

vk::fw::UIForm* TopPopUp(vk::fw::UIComponent& ui) {
  for (const char* group : {"Third", "Second"}) {
    auto* g = ui.GetUIGroup(group);
    if (!g) continue;
    for (auto* form : g->GetAllUIForms())  // the newest first
      if (form && form->Logic() && IsPopUp(form->UIFormAssetName())) return form;
  }
  return nullptr;
}

// Presses the form's own close (or house) button, so its rules (payments, the screen
// it goes back to) hold; false when it has none that can be pressed.
bool PressClose(vk::fw::UIForm& form) {
  auto* object = form.Object();
  if (!object) return false;
  for (const char* name : {"BtnClose", "closeBtn"}) {
    auto* close = object->FindDescendant(name);
    auto* button = close && close->ActiveInHierarchy() ? close->GetComponent<vk::engine::Button>() : nullptr;
    if (!button || !button->interactable) continue;
    button->onClick.Invoke();
    return true;
  }
  return false;
}

// Closing a pop-up is what its own close button does; a pop-up without one stays.
void ClosePopUp(vk::fw::UIForm& form) {
  if (auto* settlement = dynamic_cast<SettlementForm*>(form.Logic())) {
    settlement->OnBack();
    return;
  }
  PressClose(form);
}

// A full screen other than home and the race (the shop, the growth screen): back
// leaves it for home through its house button.
vk::fw::UIForm* SubScreen(vk::fw::UIComponent& ui) {
  auto* group = ui.GetUIGroup("First");
  if (!group) return nullptr;
  for (auto* form : group->GetAllUIForms()) {
    if (!form || !form->Logic() || !form->Object() || !form->Object()->ActiveInHierarchy()) continue;
    const std::string& asset = form->UIFormAssetName();
    if (asset == AssetUtility::GetUIFormAsset("HomeForm") || asset == AssetUtility::GetUIFormAsset("GameForm")) continue;
    return form;
  }
  return nullptr;
}

bool InBattle() {
  auto* procedures = GameEntry::Procedure();
  return procedures && procedures->CurrentProcedure() == procedures->GetProcedure<ProcedureBattle>();
}

void Ask(QuestionData question) {
  auto* ui = GameEntry::UI();
  if (!ui || !UIExtension::OpenUIForm(*ui, UIFormId::PauseForm, std::move(question)))
    if (question.onNo) question.onNo();
}

void AskQuit() {
  Ask({BackKey::QuitQuestion, "退出", "再玩一会", [] {
         if (auto* engine = vk::engine::Engine::Current()) engine->RequestQuit();
       },
       {}});
}

}  // namespace

bool BackKey::AskLeaveRace() {
  if (!InBattle()) return false;
  // Only while the race runs: before "GO" the countdown would resume it under the
  // question, and after the finish the result is already on its way.
  const GameState state = GameService::Instance().gameState;
  if (state != GameState::Resume && state != GameState::Reborn) return false;
  auto* ui = GameEntry::UI();
  if (ui && UIExtension::HasUIForm(*ui, UIFormId::PauseForm)) return false;
  FireState(GameState::Pause);
  // Leaving goes home with nothing paid and no level or streak changed.
  Ask({LeaveRaceQuestion, "退出", "继续", [] { FireState(GameState::BackToMain, vk::engine::UserData(true)); },
       [state] { FireState(state); }});
  return true;
}

void BackKey::Update() {
  auto* engine = vk::engine::Engine::Current();
  if (engine && engine->Service<vk::engine::InputSystem>().BackThisFrame()) OnBack();
}

void BackKey::OnBack() {
  auto* ui = GameEntry::UI();
  if (!ui) return;
  if (auto* question = dynamic_cast<PauseForm*>(UIExtension::GetUIForm(*ui, UIFormId::PauseForm))) {
    question->Answer(false);
    return;
  }
  // The loading screen lies over everything the start-up opened beneath it.
  auto* loading = LoadingForm::That();
  const bool loadingShown = loading && loading->Owner().ActiveInHierarchy();
  if (loadingShown) return AskQuit();
  if (auto* popUp = TopPopUp(*ui)) {
    ClosePopUp(*popUp);
    return;
  }
  if (InBattle()) {
    AskLeaveRace();
    return;
  }
  if (auto* screen = SubScreen(*ui)) {
    PressClose(*screen);
    return;
  }
  if (UIExtension::HasUIForm(*ui, UIFormId::HomeForm)) AskQuit();
}

}  // namespace Vaskel
