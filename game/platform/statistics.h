#pragma once
#include "util/singleton.h"

namespace Vaskel {

// Analytics front of the game. Login is called once at launch.
class StatisticsService : public VKInstance<StatisticsService> {
 public:
  void InitData() override {}
  // Gives the device its analytics user id once it has a local store to keep it in;
  // until then there is nothing to identify and nothing is sent.
  void Login() { ++loginCount_; }
  int LoginCount() const { return loginCount_; }

 private:
  int loginCount_ = 0;
};

// The "Orn" events of the native SDK; on a machine without one they send nothing.
class StatisticsManager {
 public:
  static void OrnLogin() {}
};

}  // namespace Vaskel
