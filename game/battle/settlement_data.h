#pragma once
#include <functional>

namespace Vaskel {

// What the settlement form is opened with: the player's place and what the battle
// earned.
struct SettlementData {
  using OnCallBack = std::function<void(bool isVideo)>;
  int Rank = 0;      // 1 for the winner; 0 when no report carried the last step
  int Exp = 0;
  int Reward = 0;    // coins, shown as diamonds
  double Standard = 0;  // accuracy in percent
  OnCallBack onCallBack;  // kept for callers; the form itself never calls it
};

}  // namespace Vaskel
