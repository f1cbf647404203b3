#pragma once
#include <any>
#include <vector>

#include "framework/event_pool.h"
#include "startup/procedure_base.h"

namespace Vaskel {

class GameStateChangeEventArgs;

// The home procedure: opens the home form, starts the home music and hands over to
// the replay procedure on its first update. The home form stays open across that
// change.
class ProcedureMain : public ProcedureBase {
 public:
  static constexpr int HomeMusicId = 1017;

  bool UseNativeDialog() const override { return false; }
  ProcedureOwner* m_ProcedureOwner = nullptr;

 // Battles are started from the replay procedure; the home procedure lasts one frame.
  void OnGameStateChange(const GameStateChangeEventArgs&) {}

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  std::vector<vk::fw::SubscriptionId> subscriptions_;
};

}  // namespace Vaskel
