#pragma once
#include <string>

namespace Vaskel {

// The "Orn" events of the native SDK. The game reports nothing through them; they stay
// as the places a build with an "Orn" receiver would fill.
class StatisticsManager {
 public:
  static void OrnStartPlay() {}
  static void OrnEndPlay() {}
  static void OrnRevive() {}
  static void OrnLogin() {}
  static void OrnCoin() {}
  static void OrnShoptrade() {}
  static void OrnAdEvent() {}
  static void OrnAdEvent(const std::string& /*placeId*/, int /*status*/) {}
};

}  // namespace Vaskel
