#pragma once
#include "platform/statistics_service.h"

namespace Vaskel {

// The "Orn" events of the native SDK; on a machine without one they send nothing.
class StatisticsManager {
 public:
  static void OrnLogin() {}
};

}  // namespace Vaskel
