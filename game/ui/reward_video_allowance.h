#pragma once
#include <string>

namespace Vaskel {

// How many rewarded videos each place may still pay today. Advert services cap the
// videos a device is shown a day, and a child who finds that a video pays every time
// would rather watch than play; the cap is the parameter PID_RewardVideoDailyCap for
// each place, counted per Beijing calendar day in the setting store so a restart does
// not refill it.
class RewardVideoAllowance {
 public:
  static constexpr int DefaultDailyCap = 5;
  // What a video button says once its place has no video left today.
  static constexpr const char* UsedUpLabel = "明天再看";
  // What a tap on such a button says.
  static constexpr const char* UsedUpText = "今天的视频看完啦，明天再来吧！";

  // The cap from the parameter table, or the default when the table has no usable row.
  static int DailyCap();
  static int WatchedToday(const std::string& place);
  static int LeftToday(const std::string& place);
  static bool AnyLeft(const std::string& place) { return LeftToday(place) > 0; }
  // Counts one video watched to its end at `place`.
  static void CountWatched(const std::string& place);

 private:
  static std::string Key(const std::string& place);
};

}  // namespace Vaskel
