/*
 * Declares the battle stage of the procedure chain, which hands out raw GameBase pointers, either
 * the current game or one looked up by mode, while ownership stays in its private map.
 */
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "battle/battle_event_data.h"
#include "engine/timer.h"
#include "framework/event_pool.h"
#include "startup/procedure_base.h"

namespace Vaskel {

class GameBase;
class GameStateChangeEventArgs;

// A battle: owns one mode object per mode and drives the one the game service names.
class ProcedureBattle : public ProcedureBase {
 public:
  static constexpr int BattleMusicId = 1018;

  ProcedureBattle();
  // Defined elsewhere because GameBase is only forward declared here; unique_ptr needs the
  // complete type to delete the games.
  ~ProcedureBattle() override;
  bool UseNativeDialog() const override { return false; }
  GameBase* CurrentGame() const { return m_CurrentGame; }
  GameBase* GetGame(GameMode mode) const;

  void StartGame(GameMode mode);
  void CloseGame(GameMode mode);
  void OnGameStateChange(const GameStateChangeEventArgs& e);

 protected:
  void OnInit(ProcedureOwner& owner) override;
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;
  void OnDestroy(ProcedureOwner& owner) override;

 private:
  std::map<GameMode, std::unique_ptr<GameBase>> m_Games;
  // Owns nothing. It starts as null, so callers of CurrentGame() must expect null.
  GameBase* m_CurrentGame = nullptr;
  ProcedureOwner* m_ProcedureOwner = nullptr;
  std::vector<vk::fw::SubscriptionId> subscriptions_;
  vk::engine::TimerId formTimer_{};
};

}  // namespace Vaskel
