#include "startup/procedure_battle.h"

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/hit_brick_game.h"
#include "battle/map_entity.h"
#include "battle/pass_level_game.h"
#include "battle/stack_game.h"
#include "battle/survival_game.h"
#include "engine/engine.h"
#include "framework/entity.h"
#include "framework/scene_manager.h"
#include "framework/ui.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "startup/procedure_main.h"
#include "startup/procedure_once_again.h"
#include "audio/sound_extension.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {

// Null when no engine is current, so callers test the result before adding or removing a timer.
vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

}  // namespace

ProcedureBattle::ProcedureBattle() = default;
ProcedureBattle::~ProcedureBattle() = default;

// Uses find rather than operator[], which would insert an empty entry for an unknown mode.
GameBase* ProcedureBattle::GetGame(GameMode mode) const {
  auto it = m_Games.find(mode);
  return it == m_Games.end() ? nullptr : it->second.get();
}

// The map owns the mode objects; m_CurrentGame only points into it.
void ProcedureBattle::OnInit(ProcedureOwner& owner) {
  ProcedureBase::OnInit(owner);
  m_Games[GameMode::MatchMode] = std::make_unique<PassLevelGame>();
  m_Games[GameMode::PursuiMode] = std::make_unique<SurvivalGame>();
  m_Games[GameMode::StackMode] = std::make_unique<StackGame>();
  m_Games[GameMode::HitBrickMode] = std::make_unique<HitBrickGame>();
}

void ProcedureBattle::OnEnter(ProcedureOwner& owner) {
  ProcedureBase::OnEnter(owner);
  m_ProcedureOwner = &owner;
  if (auto* events = GameEntry::Event()) {
    subscriptions_ = {
        events->Subscribe<vk::fw::LoadSceneSuccessEventArgs>([](const void*, const auto&) {}),
        events->Subscribe<vk::fw::ShowEntitySuccessEventArgs>([](const void*, const auto&) {}),
        events->Subscribe<vk::fw::OpenUIFormSuccessEventArgs>([](const void*, const auto&) {}),
        events->Subscribe<GameStateChangeEventArgs>(
            [this](const void*, const GameStateChangeEventArgs& e) { OnGameStateChange(e); }),
    };
  }
  // The stored number only says a battle was asked for; the service's mode decides.
  auto stored = owner.GetData<int>(Constant::ProcedureData::GameMode);
  auto& service = GameService::Instance();
  if (stored && *stored != static_cast<int>(service.GameMode))
    GMDebug::Log("ProcedureBattle: mode " + std::to_string(*stored) + " asked, the game service plays mode " +
                 std::to_string(static_cast<int>(service.GameMode)));
  service.StartGame();
  StartGame(service.GameMode);
  SoundExtension::PlayMusic(BattleMusicId);
  if (auto* timers = Timers()) {
    formTimer_ = timers->AddTimer(0.2, [this] {
      formTimer_ = {};
      if (auto* ui = GameEntry::UI()) {
        // The map or the StartGame event has usually closed the home screen already.
        if (UIExtension::HasUIForm(*ui, UIFormId::HomeForm)) UIExtension::CloseUIForm(*ui, UIFormId::HomeForm);
        UIExtension::OpenUIForm(*ui, UIFormId::GameForm);
      }
    });
  }
}

void ProcedureBattle::StartGame(GameMode mode) {
  // An unknown mode leaves m_CurrentGame null; the procedure stays entered, and OnUpdate and
  // OnLeave skip the game.
  m_CurrentGame = GetGame(mode);
  if (!m_CurrentGame) {
    GMDebug::Error("ProcedureBattle.StartGame: no mode object for mode " + std::to_string(static_cast<int>(mode)));
    return;
  }
  m_CurrentGame->Initialize();
}

void ProcedureBattle::CloseGame(GameMode mode) {
  m_CurrentGame = GetGame(mode);
  if (m_CurrentGame) m_CurrentGame->Shutdown();
}

void ProcedureBattle::OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) {
  ProcedureBase::OnUpdate(owner, elapsedSeconds, realElapsedSeconds);
  // While a race runs (block modes too), runners and robots move and robots decide by
  // frame count: every frame is needed, even one where no tween or animation plays.
  if (MapEntity::AcceptsPlay(GameService::Instance().gameState))
    if (auto* engine = vk::engine::Engine::Current()) engine->RequestFrame();
  if (m_CurrentGame)
    m_CurrentGame->Update(static_cast<float>(elapsedSeconds), static_cast<float>(realElapsedSeconds));
}

void ProcedureBattle::OnLeave(ProcedureOwner& owner, bool isShutdown) {
  ProcedureBase::OnLeave(owner, isShutdown);
  if (auto* events = GameEntry::Event())
    for (auto id : subscriptions_) events->Unsubscribe(id);
  subscriptions_.clear();
  // Leaving within the 0.2 seconds must cancel the swap, or GameForm would open over the next
  // procedure.
  if (auto* timers = Timers(); timers && formTimer_) timers->RemoveTimer(formTimer_);
  formTimer_ = {};
  // Shuts the game down but keeps its object, which the next OnEnter initializes again.
  if (m_CurrentGame) m_CurrentGame->Shutdown();
  m_CurrentGame = nullptr;
  m_ProcedureOwner = nullptr;
}

void ProcedureBattle::OnDestroy(ProcedureOwner& owner) {
  // Dropped before the map is cleared, since the pointer would otherwise dangle.
  m_CurrentGame = nullptr;
  m_Games.clear();
  ProcedureBase::OnDestroy(owner);
}

void ProcedureBattle::OnGameStateChange(const GameStateChangeEventArgs& e) {
  auto* ui = GameEntry::UI();
  if (e.gameState == GameState::StartGame) {
    if (ui && UIExtension::HasUIForm(*ui, UIFormId::HomeForm)) UIExtension::CloseUIForm(*ui, UIFormId::HomeForm);
    return;
  }
  if (e.gameState != GameState::BackToMain || !m_ProcedureOwner) return;
  // The debug exit button sends no flag: it means leaving for the home screen.
  const bool* flag = std::any_cast<bool>(&e.UserData);
  bool toHome = flag ? *flag : true;
  if (!flag) GMDebug::Log("ProcedureBattle: BackToMain without a flag goes to the home screen");
  if (toHome)
    ChangeState<ProcedureMain>(*m_ProcedureOwner);
  else
    ChangeState<ProcedureOnceAgain>(*m_ProcedureOwner);
  // A race left before its end (the back key's leave) still shows the HUD.
  if (ui && UIExtension::HasUIForm(*ui, UIFormId::GameForm)) UIExtension::CloseUIForm(*ui, UIFormId::GameForm);
}

}  // namespace Vaskel
