#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <string_view>

namespace Vaskel {

// A calendar date and time without a zone, counted in 100-nanosecond ticks since
// 0001-01-01 00:00 (the form stored check-in times use). The game's values are always
// Beijing civil time; nothing here consults the machine's zone.
struct DateTime {
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
  // 1970-01-01 00:00 in ticks since 0001-01-01 00:00.
  static constexpr int64_t UnixEpochTicks = 621355968000000000;

  int64_t ticks = 0;

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0);
  // Exactly "yyyy-MM-dd HH:mm:ss", or with " fff" when `withMillis`; nothing else.
  static std::optional<DateTime> Parse(std::string_view text, bool withMillis = false);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;

  DateTime AddTicks(int64_t t) const { return DateTime{ticks + t}; }
  DateTime AddSeconds(int64_t s) const { return AddTicks(s * TicksPerSecond); }
  DateTime AddMilliseconds(int64_t ms) const { return AddTicks(ms * TicksPerMillisecond); }
  // "yyyy-MM-dd HH:mm:ss", or "yyyy-MM-dd HH:mm:ss fff".
  std::string Format(bool withMillis = false) const;

  auto operator<=>(const DateTime&) const = default;
};

// Where the clock reads the machine: the UTC wall time, and a count of seconds that
// only ever moves forward and keeps going while the machine sleeps. Tests put in a
// clock they set by hand.
class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  virtual int64_t UtcTicksSinceUnixEpoch() = 0;
  virtual double ElapsedSeconds() = 0;
};

class ManualDeviceClock : public DeviceClock {
 public:
  int64_t utcTicks = 0;
  double elapsed = 0;
  void SetUtc(DateTime utc) { utcTicks = utc.ticks - DateTime::UnixEpochTicks; }
  int64_t UtcTicksSinceUnixEpoch() override { return utcTicks; }
  double ElapsedSeconds() override { return elapsed; }
};

// The game's one clock: milliseconds since the Unix epoch, and Beijing civil time
// (UTC+8) whatever zone the machine is set to. Its base is the device clock until the
// server tells the time; between base captures it advances by the device's elapsed
// time, so moving the wall clock during a run does not move the game's.
class GMTimeUtils {
 public:
  // nullptr goes back to the machine's clocks. The caller keeps the clock alive.
  static void SetDeviceClock(DeviceClock* clock);

  static bool IsNetTime();
  static void CheckNowTime();
  // Seconds since the Unix epoch from the server. A value outside the calendar range
  // the game can meet is logged and ignored (the device base stays); false then.
  static bool SetNetTime(int64_t seconds);

  static int64_t CurrentTimeMillis();
  // Seconds of the device's clock that only moves forward (and on while the machine
  // sleeps); for ages and time-outs, which the server's time must never move.
  static double ElapsedSeconds();
  static DateTime CurrentNetTime();
  // CurrentNetTime as "yyyy-MM-dd HH:mm:ss".
  static std::string CurrentNetTimeText() { return CurrentNetTime().Format(); }

  // 1970-01-01 08:00:00: the Unix epoch in Beijing civil time.
  static DateTime BeiJingEpoch();
  static DateTime GetDateTime(int64_t seconds);
  // Text that is not a whole number of seconds is logged and reads as the epoch.
  static DateTime GetDateTime(std::string_view seconds);
  static DateTime GetDateTimeM(int64_t millis);
  static DateTime GetDateTimeM(std::string_view millis);
  static DateTime MillisToDateTime(int64_t millis);
  // "yyyy-MM-dd HH:mm:ss" cut to whole seconds; empty or malformed text is the epoch.
  static DateTime GetConvertIntDateTime(std::string_view text);

  static bool IsSameDay(DateTime a, DateTime b);
  static bool IsToday(DateTime t);
  static void SetDayTime();
  static bool IsNewDay(bool setDayTime);
  static bool IsFirstDay();
  // Where the day mark ("DayTime") is kept: the persisted dictionary hands over its
  // reader and writer, so the clock knows nothing of the profile. Without a store
  // every day is a first day and nothing is kept.
  struct DayMarkStore {
    std::function<std::string()> read;
    std::function<void(const std::string&)> write;
  };
  static void KeepDayMarkIn(DayMarkStore store);

  // Milliseconds from the given epoch milliseconds to now.
  static int64_t GetTimeSpan(int64_t millis);
  // Milliseconds from a "yyyy-MM-dd HH:mm:ss fff" time to now; malformed text is
  // logged and answers nullopt.
  static std::optional<double> GetTimeSpan(std::string_view text);
  // The same span as "[-][d.]hh:mm:ss[.fffffff]"; empty for malformed text.
  static std::string GetDataTimeSpan(std::string_view text);
  static std::string FormatTimeSpan(int64_t ticks);

  static std::string CurrentTime(bool showMillis);
  static std::string CurrentTime(int64_t millis, bool showMillis);
  // Type 1: "year.month.day" without leading zeros; any other type: empty.
  static std::string GetShowTime(int64_t seconds, int type);
  static std::string GetShowTime(std::string_view seconds, int type);

  // Plausible server seconds: from 2000-01-01 to 2200-01-01 UTC.
  static constexpr int64_t MinNetSeconds = 946'684'800;
  static constexpr int64_t MaxNetSeconds = 7'258'118'400;

 private:
  static void EnsureStarted();
  static int64_t BaseTicks();
  static int64_t ElapsedTicksSinceMark();
};

}  // namespace Vaskel
