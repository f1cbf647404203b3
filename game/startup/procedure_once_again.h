#pragma once
#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "framework/event_pool.h"
#include "startup/procedure_base.h"

namespace Vaskel {

// Waits, on the home screen or between battles, for a battle to be started, stores the
// chosen mode as the procedure data "GameMode" and asks for the battle procedure.
class ProcedureOnceAgain : public ProcedureBase {
 public:
  // The number of the game state that starts a battle.
  static constexpr int StartGameState = 1;

  bool UseNativeDialog() const override { return false; }
  ProcedureOwner* m_ProcedureOwner = nullptr;

  // The battle mode a StartGame event carries: an int, or its decimal text (surrounding
  // blanks allowed). None for anything else, which the sender got wrong.
  static std::optional<int> ReadGameMode(const std::any& userData);

  // Where the battle procedure is asked for; the battle procedure is registered by the
  // battle code, so until it exists the change is reported to this hook alone.
  std::function<void(ProcedureOwner&, int gameMode)> onStartBattle;

  // A game-state event: only StartGame with a readable mode is acted on.
  void OnGameStateChange(int gameState, const std::any& userData);

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  std::vector<vk::fw::SubscriptionId> subscriptions_;
};

}  // namespace Vaskel
