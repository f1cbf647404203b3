#pragma once
#include <functional>

namespace Vaskel {

// Every single instance of the game registers its destruction here when it is
// created; TearDownAll destroys them newest first, so an instance built on top of
// another is gone before the one it uses, and the next run starts from nothing.
class InstanceLifetime {
 public:
  static void Register(std::function<void()> destroy);
  // Instances created while tearing down (a destructor reaching a service) are torn
  // down in the same call.
  static void TearDownAll();
  static int LiveCount();
};

}  // namespace Vaskel
