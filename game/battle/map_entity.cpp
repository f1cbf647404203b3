#include "battle/map_entity.h"

#include <algorithm>

#include "battle/ask_screens.h"
#include "battle/battle_events.h"
#include "battle/battle_world.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "entity/entity_extension.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"

namespace Vaskel {

std::optional<GameState> MapEntity::CurrentState() {
  if (!s_instance) return std::nullopt;
  return s_instance->gameState;
}

bool MapEntity::AcceptsPlay(GameState s) {
  return s == GameState::StartGame || s == GameState::Resume || s == GameState::Reborn || s == GameState::RestartGame;
}

// RestartGame is the one state that AcceptsPlay has and this lacks.
bool MapEntity::RaisesCubes(GameState s) {
  return s == GameState::StartGame || s == GameState::Resume || s == GameState::Reborn;
}

// Pause is not listed, so pausing a race does not end the reports.
bool MapEntity::EndsReports(GameState s) {
  return s == GameState::None || s == GameState::CompleteSuccess || s == GameState::CompleteFail ||
         s == GameState::NextLevel || s == GameState::BackToMain;
}

// Null until the requested level has appeared, and null again once it is no longer available, even
// while the reference is still held.
LevelEntity* MapEntity::CurLevelEntity() const {
  auto* level = curLevelEntity_.Get();
  return level && level->Available() ? level : nullptr;
}

void MapEntity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  mapEntityData = GetEntityData<MapEntityData>();
  gameState = GameState::None;
  Unsubscribe();
  if (auto* events = GameEntry::Event()) {
    subscribedPool_ = events;
    showSubscription_ = events->Subscribe(vk::fw::ShowEntitySuccessEventArgs::EventIdValue(),
                                          [this](const void* s, const vk::fw::GameEventArgs& e) {
                                            OnShowEntitySuccess(s, e);
                                          });
    stateSubscription_ = events->Subscribe(GameStateChangeEventArgs::EventIdValue(),
                                           [this](const void* s, const vk::fw::GameEventArgs& e) {
                                             OnGameStateChangeEventArgs(s, e);
                                           });
  }
  GMDebug::Log("地图显示成功");
  s_instance = this;
  HideLevel();
  AskScreens(BattleScreenRequest::CloseHome);
}

void MapEntity::OnGameStateChangeEventArgs(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const GameStateChangeEventArgs*>(&e);
  if (!args) return;
  gameState = args->gameState;
  switch (gameState) {
    case GameState::StartGame:
      ResetData();
      break;
    case GameState::CompleteSuccess:
    case GameState::CompleteFail:
      OpenResult(gameState);
      break;
    case GameState::NextLevel:
    case GameState::BackToMain:
      HideLevel();
      if (auto* em = GameEntry::Entity(); em && em->HasEntity(Id())) em->HideEntity(Id());
      break;
    case GameState::RestartGame:
      GameService::Instance().ResetData();
      HideLevel();
      ResetData();
      if (auto* timers = BattleTimers()) {
        if (formTimer_) timers->RemoveTimer(formTimer_);
        formTimer_ = timers->AddTimer(0.1, [] { AskScreens(BattleScreenRequest::ShowHud); });
      }
      break;
    default:
      break;
  }
}

// The Pause fired here comes back through OnGameStateChangeEventArgs and lands in its default
// branch, so gameState moves on from StartGame or RestartGame to Pause until a later event changes
// it.
void MapEntity::ResetData() {
  if (auto* events = GameEntry::Event()) events->Fire(this, std::make_shared<GameStateChangeEventArgs>(GameState::Pause));
  NextLevel(1);
}

void MapEntity::NextLevel(int level) {
  // Must come before the new request: HideLevel acts on curLevelId_, so calling it afterwards
  // would hide the level just asked for.
  HideLevel();
  auto* em = GameEntry::Entity();
  if (!em) return;
  auto data = std::make_shared<LevelEntityData>(1001);
  data->Level = level;
  data->IsPreload = false;
  curLevelId_ = EntityExtension::ShowLevelEntity<LevelEntity>(*em, data);
}

void MapEntity::OnShowEntitySuccess(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const vk::fw::ShowEntitySuccessEventArgs*>(&e);
  if (!args || dynamic_cast<MapEntity*>(args->Logic())) return;
  // Only the level this map asked for: a level shown to warm the pool is not a battle.
  if (auto* level = dynamic_cast<LevelEntity*>(args->Logic()); level && args->entityId == curLevelId_)
    curLevelEntity_.Reset(level);
}

void MapEntity::HideLevel() {
  auto* em = GameEntry::Entity();
  // A level still loading is cancelled too, or it would appear beside the next one.
  if (em && curLevelId_ && (em->HasEntity(curLevelId_) || em->IsLoadingEntity(curLevelId_)))
    em->HideEntity(curLevelId_);
  // With the id at 0, a late success event for the old level no longer matches in
  // OnShowEntitySuccess.
  curLevelId_ = 0;
  curLevelEntity_.Reset(nullptr);
}

void MapEntity::OpenResult(GameState outcome) {
  LevelEntity* level = CurLevelEntity();
  if (!level) return;
  level->RecordMistakes();
  float standard = 0;
  if (level->TotalStepCount > 0)
    standard = static_cast<float>(std::max(level->TotalABC - level->ErrorKeyCount, 0)) / level->TotalStepCount;
  else
    GMDebug::Error("MapEntity.OpenResult: the level has no letters, so the accuracy is 0");
  // The place follows the event that ended the race, and the service settles a level
  // once however many end events arrive.
  GameService::Instance().SettleRace(outcome, std::clamp(standard, 0.0f, 1.0f));
}

// The ids belong to the pool that issued them, so they are handed back only while that pool is
// still the current one. Otherwise they are just forgotten.
void MapEntity::Unsubscribe() {
  if (subscribedPool_ && GameEntry::Event() == subscribedPool_) {
    if (showSubscription_) subscribedPool_->Unsubscribe(showSubscription_);
    if (stateSubscription_) subscribedPool_->Unsubscribe(stateSubscription_);
  }
  showSubscription_ = stateSubscription_ = 0;
  subscribedPool_ = nullptr;
}

void MapEntity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  Unsubscribe();
  // A timer left running would open GameForm after the map is gone.
  if (auto* timers = BattleTimers(); timers && formTimer_) timers->RemoveTimer(formTimer_);
  formTimer_ = {};
  HideLevel();
  Entity::OnHide(isShutdown, userData);
  // If another map has been shown in the meantime, s_instance is already that one and must stay.
  if (s_instance == this) s_instance = nullptr;
}

// Covers a map destroyed while still registered, since CurrentState would otherwise read a dead
// object.
void MapEntity::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

}  // namespace Vaskel
