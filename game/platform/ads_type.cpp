#include "platform/ads_type.h"

namespace Vaskel {

std::string_view AdsTypeName(AdsType type) {
  switch (type) {
    case AdsType::AT_Banner_Top: return "AT_Banner_Top";
    case AdsType::AT_Banner_Bottom: return "AT_Banner_Bottom";
    case AdsType::AT_Interstitial: return "AT_Interstitial";
    case AdsType::AT_RewardVideo: return "AT_RewardVideo";
    case AdsType::AT_Native: return "AT_Native";
    case AdsType::AT_FullScreenVideo: return "AT_FullScreenVideo";
    case AdsType::AT_SplashAd: return "AT_SplashAd";
  }
  // A number the native side sent that names no kind: analytics still get a label.
  return "AT_Unknown";
}

}  // namespace Vaskel
