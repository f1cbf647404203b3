#pragma once
#include "util/singleton.h"

namespace Vaskel {

// Analytics front of the game.
class StatisticsService : public VKInstance<StatisticsService> {
 public:
  void InitData() override {}
  // Gives the device its analytics user id ("TD_UserID" in the persisted dictionary)
  // the first time; later launches keep the one stored.
  void Login();
};

}  // namespace Vaskel
