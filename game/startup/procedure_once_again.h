#pragma once
#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "framework/event_pool.h"
#include "startup/procedure_base.h"

namespace Vaskel {

class GameStateChangeEventArgs;

// Waits, on the home screen or between battles, for a battle to be started, stores the
// chosen mode as the procedure data "GameMode" and asks for the battle procedure.
class ProcedureOnceAgain : public ProcedureBase {
 public:
  bool UseNativeDialog() const override { return false; }
  ProcedureOwner* m_ProcedureOwner = nullptr;

  // The battle mode a StartGame event carries: an int, or its decimal text (surrounding
  // blanks allowed). None for anything else, which the sender got wrong.
  static std::optional<int> ReadGameMode(const std::any& userData);

  // Asks for the battle procedure once the mode is stored. The battle procedure comes
  // with the battle code, which sets this; until then the request ends here.
  std::function<void(ProcedureOwner&, int gameMode)> onStartBattle;

  // Only StartGame with a readable mode is acted on; anything else leaves the
  // procedure as it is.
  void OnGameStateChange(const GameStateChangeEventArgs& e);

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  std::vector<vk::fw::SubscriptionId> subscriptions_;
};

}  // namespace Vaskel
