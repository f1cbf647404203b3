/*
 * Answers the SDK calls of a machine without a native bridge by handing fixed message texts to
 * Deliver: at once for login, payment and subscription, after a timer for adverts.
 */
#include "platform/platform_interface.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/timer.h"

namespace Vaskel {

void PlatformInterface::Login(int) {
  nlohmann::ordered_json record{{"mError", 0}, {"openid", "DebugDeviceUniqueID"}, {"name", ""}, {"iconurl", ""}};
  Deliver("LoginData", record.dump());
}

void PlatformInterface::ShowAd(int type, const std::string& placeId, int, int) {
  auto* engine = vk::engine::Engine::Current();
  if (!engine) {
    vk::engine::Log::Error("PlatformInterface.ShowAd: no engine runs, the advert " + placeId + " is not answered");
    return;
  }
  std::string text = std::to_string(type) + "#1#" + placeId + "###";
  // The token is captured as a weak pointer, so a timer that outlives the bridge returns before it
  // touches `this`.
  engine->Service<vk::engine::TimerQueue>().AddTimer(kDefaultAdAnswerDelay, [this, alive = AliveToken(), text] {
    if (alive.expired()) return;
    Deliver("AdStatusListen", text);
    Deliver("OnVideoAdReward", text);
  });
}

void PlatformInterface::ToPay(int payId, int) { Deliver("PaymentReturnData", std::to_string(payId) + "#1"); }

void PlatformInterface::CheckSubscribse() { Deliver("RefreshSubscribeData", "0"); }

}  // namespace Vaskel
