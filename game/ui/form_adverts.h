#pragma once
#include <string>

#include "platform/ads_type.h"
#include "platform/call_back_status.h"

namespace Vaskel {

// Banners and interstitials of the screens: shown, and their answer only logged as
// "插屏显示成功Id:{0}" with the placement.
void ShowLoggedAd(AdsType type, const std::string& place);

// The short message form (MsgDialog) with one line.
void ShowMessage(const std::string& text);

// What a screen says when a rewarded video could not be played.
inline constexpr const char* VideoUnavailableText = "无法播放视频，请稍后再试！";
// What it says when the child closed the video before its end: nothing went wrong,
// there is only no reward.
inline constexpr const char* VideoClosedText = "视频没看完，这次没有奖励";

// The line for a video that paid nothing: closed early or failed.
const char* VideoNotPaidText(CallBackStatus status);

}  // namespace Vaskel
