#pragma once

namespace Vaskel {

// Entity serial ids of the game: -2, -3, -4, … for the whole run. They are negative
// so they can never meet ids the framework hands out itself.
class EntityExtensionBase {
 public:
  static int GenerateSerialId() { return --s_SerialId; }

 private:
  static inline int s_SerialId = -1;
};

}  // namespace Vaskel
