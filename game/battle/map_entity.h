#pragma once
#include <memory>
#include <optional>

#include "battle/battle_event_data.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "entity/entity.h"
#include "entity/entity_data.h"
#include "framework/event_pool.h"

namespace Vaskel {

class LevelEntity;

class MapEntityData : public EntityData {
 public:
  explicit MapEntityData(int typeId = 901) : EntityData(typeId) {}
};

// The frame of the match and pursuit battles: it starts a level for each battle,
// keeps the battle state the level and the runners test, and turns the end of the race
// into the settlement.
class MapEntity : public Entity {
 public:
  static MapEntity* Instance() { return s_instance; }
  // The shown map's state; nullopt when no map is shown.
  static std::optional<GameState> CurrentState();

  // Keys and runner movement count in these states.
  static bool AcceptsPlay(GameState state);
  // Cubes rise and robots step only in these.
  static bool RaisesCubes(GameState state);
  // The runners' progress reports end in these.
  static bool EndsReports(GameState state);

  GameState GetGameState() const { return gameState; }
  LevelEntity* CurLevelEntity() const;

  void ResetData();
  void NextLevel(int level);
  void HideLevel();
  void OpenResult(GameState outcome);

  std::shared_ptr<MapEntityData> mapEntityData;

 protected:
  void OnShow(const vk::engine::UserData& userData) override;
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnDestroy() override;

 private:
  void OnGameStateChangeEventArgs(const void* sender, const vk::fw::GameEventArgs& e);
  void OnShowEntitySuccess(const void* sender, const vk::fw::GameEventArgs& e);
  void Unsubscribe();

  static inline MapEntity* s_instance = nullptr;

  GameState gameState = GameState::None;
  int curLevelId_ = 0;  // entity id of the level asked for; 0 when none
  vk::engine::Ref<LevelEntity> curLevelEntity_;
  vk::engine::TimerId formTimer_{};
  vk::fw::SubscriptionId stateSubscription_ = 0;
  vk::fw::SubscriptionId showSubscription_ = 0;
  vk::fw::EventComponent* subscribedPool_ = nullptr;
};

}  // namespace Vaskel
