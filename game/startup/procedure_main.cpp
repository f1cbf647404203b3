#include "startup/procedure_main.h"

#include "battle/battle_events.h"
#include "framework/entity.h"
#include "profile/gm_hero_manager.h"
#include "framework/ui.h"
#include "startup/game_entry.h"
#include "startup/procedure_once_again.h"
#include "audio/sound_extension.h"
#include "ui/ui_extension.h"

namespace Vaskel {

void ProcedureMain::OnEnter(ProcedureOwner& owner) {
  ProcedureBase::OnEnter(owner);
  m_ProcedureOwner = &owner;
  if (auto* events = GameEntry::Event()) {
    // Both answers are ignored here; the subscriptions keep the home procedure's place
    // in the order handlers are called.
    subscriptions_ = {
        events->Subscribe<vk::fw::ShowEntitySuccessEventArgs>([](const void*, const auto&) {}),
        events->Subscribe<vk::fw::OpenUIFormSuccessEventArgs>([](const void*, const auto&) {}),
        events->Subscribe<GameStateChangeEventArgs>(
            [this](const void*, const GameStateChangeEventArgs& e) { OnGameStateChange(e); }),
    };
  }
  GMHeroManager::InitPlayerServiceHeroId();
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::HomeForm, false);
  SoundExtension::PlayMusic(HomeMusicId);
}

void ProcedureMain::OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) {
  ProcedureBase::OnUpdate(owner, elapsedSeconds, realElapsedSeconds);
  // Unconditional: it does not wait for the form to finish opening.
  ChangeState<ProcedureOnceAgain>(owner);
}

void ProcedureMain::OnLeave(ProcedureOwner& owner, bool isShutdown) {
  ProcedureBase::OnLeave(owner, isShutdown);
  // The game state handler captures this object, so it must not outlive the stay in this
  // procedure. The home form is left alone here.
  if (auto* events = GameEntry::Event())
    for (auto id : subscriptions_) events->Unsubscribe(id);
  subscriptions_.clear();
}

}  // namespace Vaskel
