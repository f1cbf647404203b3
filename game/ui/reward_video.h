#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/call_back_status.h"

namespace Vaskel {

// The one rewarded video a screen waits for. Only the latest request is answered, and
// only once: the "showing" notice waits for the outcome, a second outcome or one that
// comes after the screen cancelled (closed) changes nothing, so a video pays at most
// once and never into a closed screen.
class RewardVideo {
 public:
  using Handler = std::function<void(CallBackStatus)>;
  // Asks the platform for a video at `place`; `onResult` gets its outcome.
  void Ask(const std::string& place, Handler onResult);
  // An answer to the open request, as the platform gives it.
  void Answer(CallBackStatus status);
  void Cancel();
  bool Waiting() const { return static_cast<bool>(handler_); }

 private:
  Handler handler_;
  std::shared_ptr<int> token_;
};

}  // namespace Vaskel
