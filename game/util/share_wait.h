#pragma once
#include "engine/routine.h"

namespace Vaskel {

// Shared wait objects for routines: `co_await ShareWait::ForSeconds(0.5);`. A wait
// object holds only its length; every routine that awaits it keeps its own deadline,
// so routines waiting on the same object at the same time never move each other.
class ShareWait {
 public:
  static const vk::engine::WaitForEndOfFrame& EndOfFrame();
  static const vk::engine::WaitForFixedUpdate& FixedUpdate();
  // One object per exact number of seconds, made on its first request.
  static const vk::engine::WaitForSeconds& ForSeconds(double seconds);
  static const vk::engine::WaitForSecondsRealtime& ForRealtime(double seconds);
};

}  // namespace Vaskel
