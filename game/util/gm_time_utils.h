#pragma once
#include <cstdint>
#include <string>

namespace Vaskel {

// The game's clock as far as start-up needs it: whether the server has told the time,
// and "now" on that base as text. The full clock (calendar, spans, day tests) builds
// on the same state.
class GMTimeUtils {
 public:
  static bool IsNetTime() { return isNetTime_; }
  // Server time in whole seconds since the Unix epoch; "now" advances from it with the
  // engine's real time since start-up.
  static void SetNetTime(int64_t seconds);
  // Back to the device base (no server time).
  static void CheckNowTime();
  static int64_t CurrentTimeMillis();
  // "yyyy-MM-dd HH:mm:ss" in Beijing civil time (UTC+8).
  static std::string CurrentNetTimeText();

 private:
  inline static bool isNetTime_ = false;
  inline static int64_t baseMillis_ = 0;
  inline static double mark_ = 0;
  inline static bool captured_ = false;
};

}  // namespace Vaskel
