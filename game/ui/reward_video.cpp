#include "ui/reward_video.h"

#include "platform/platform_component.h"
#include "startup/game_entry.h"

namespace Vaskel {

void RewardVideo::Ask(const std::string& place, Handler onResult) {
  token_ = std::make_shared<int>(0);
  handler_ = std::move(onResult);
  auto* platform = GameEntry::Platform();
  if (!platform) {
    Answer(CallBackStatus::CALL_ERROR);
    return;
  }
  // The token dies with a newer request, a cancel or this object, whichever is first.
  std::weak_ptr<int> request = token_;
  platform->ShowAd(AdsType::AT_RewardVideo, place, [this, request](const std::any&, CallBackStatus status) {
    if (request.lock()) Answer(status);
  });
}

void RewardVideo::Answer(CallBackStatus status) {
  if (!handler_ || status == CallBackStatus::CALL_AD_SHOW) return;
  Handler handler = std::move(handler_);
  Cancel();
  handler(status);
}

void RewardVideo::Cancel() {
  handler_ = nullptr;
  token_.reset();
}

}  // namespace Vaskel
