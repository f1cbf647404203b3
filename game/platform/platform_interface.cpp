#include "platform/platform_interface.h"

#include <nlohmann/json.hpp>

namespace Vaskel {

void PlatformInterface::Login(int) {
  nlohmann::ordered_json record{{"mError", 0}, {"openid", "DebugDeviceUniqueID"}, {"name", ""}, {"iconurl", ""}};
  Deliver("LoginData", record.dump());
}

void PlatformInterface::ToPay(int payId, int) { Deliver("PaymentReturnData", std::to_string(payId) + "#1"); }

void PlatformInterface::CheckSubscribse() { Deliver("RefreshSubscribeData", "0"); }

}  // namespace Vaskel
