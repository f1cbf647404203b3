#pragma once
#include <string_view>

namespace Vaskel {

enum class AdsType {
  AT_Banner_Top = 1,
  AT_Banner_Bottom = 2,
  AT_Interstitial = 3,
  AT_RewardVideo = 4,
  AT_Native = 5,
  AT_FullScreenVideo = 6,
  AT_SplashAd = 7,
};

// The enumerator's own name, as analytics labels spell it ("AT_RewardVideo").
std::string_view AdsTypeName(AdsType type);

}  // namespace Vaskel
