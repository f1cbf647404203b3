#include "util/gm_time_utils.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "util/gm_debug.h"

namespace Vaskel {

namespace {

using namespace std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = DateTime::UnixEpochTicks / DateTime::TicksPerDay;
constexpr int64_t kBeiJingOffsetTicks = 8LL * 3600 * DateTime::TicksPerSecond;

class SystemDeviceClock : public DeviceClock {
 public:
  int64_t UtcTicksSinceUnixEpoch() override {
    // One tick is 100 nanoseconds, hence the division.
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
  }
  // CLOCK_BOOTTIME counts while the machine is suspended, unlike the monotonic clock,
  // so a game left open overnight sees the new day.
  double ElapsedSeconds() override {
    timespec ts{};
#ifdef CLOCK_BOOTTIME
    clock_gettime(CLOCK_BOOTTIME, &ts);
#else
    clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
  }
};

SystemDeviceClock gSystemClock;
// Clock reads go through this pointer, which is never null because SetDeviceClock replaces null
// with the system clock.
DeviceClock* gClock = &gSystemClock;

bool gStarted = false;
bool gIsNetTime = false;
int64_t gStartTime = 0;  // ticks since the Unix epoch (UTC) at the last device capture
int64_t gNetTime = 0;    // ticks since the Unix epoch from the server
double gMark = 0;        // device elapsed seconds when the base was captured

struct Civil {
  int year, month, day;
};

// Splits ticks into a date. Division rounds down for negative ticks too, so -1 gives day index -1,
// the day before 0001-01-01, where plain division would give 0. Index 719162 becomes day 0 of the
// Unix epoch, 1970-01-01.
Civil CivilOf(int64_t ticks) {
  int64_t dayIndex = ticks >= 0 ? ticks / DateTime::TicksPerDay : -((-ticks + DateTime::TicksPerDay - 1) / DateTime::TicksPerDay);
  sys_days d{days(dayIndex - kEpochDays)};
  year_month_day ymd{d};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Ticks since midnight, never negative: C++ remainders take the sign of the dividend, so -1 is
// lifted to the last tick of the day.
int64_t TicksOfDay(int64_t ticks) {
  int64_t r = ticks % DateTime::TicksPerDay;
  return r < 0 ? r + DateTime::TicksPerDay : r;
}

// Accepts digits alone, no sign or space, and writes `out` only on success.
bool ParseDigits(std::string_view text, size_t pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must fill the whole text: "12x", a leading space or plus sign, and values beyond 64
  // bits are refused. A minus sign is accepted.
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

}  // namespace

// Does not check its arguments; Parse does so before calling. 1970-01-01 08:00 becomes 719162
// whole days plus 28800 seconds of ticks, which equals BeiJingEpoch.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  sys_days d{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
             std::chrono::day(static_cast<unsigned>(day))};
  int64_t dayIndex = d.time_since_epoch().count() + kEpochDays;
  int64_t t = dayIndex * TicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond +
              static_cast<int64_t>(millisecond) * TicksPerMillisecond;
  return DateTime{t};
}

std::optional<DateTime> DateTime::Parse(std::string_view text, bool withMillis) {
  // yyyy-MM-dd HH:mm:ss[ fff]
  const size_t length = withMillis ? 23 : 19;
  // The exact length must be settled first, because the separators below are read at fixed
  // positions without a bounds check.
  if (text.size() != length) return std::nullopt;
  int y, mo, d, h, mi, s, ms = 0;
  if (!ParseDigits(text, 0, 4, y) || text[4] != '-' || !ParseDigits(text, 5, 2, mo) || text[7] != '-' ||
      !ParseDigits(text, 8, 2, d) || text[10] != ' ' || !ParseDigits(text, 11, 2, h) || text[13] != ':' ||
      !ParseDigits(text, 14, 2, mi) || text[16] != ':' || !ParseDigits(text, 17, 2, s))
    return std::nullopt;
  if (withMillis && (text[19] != ' ' || !ParseDigits(text, 20, 3, ms))) return std::nullopt;
  // Checks what the calendar test below does not cover; year 0000 and second 60 are refused.
  if (y < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                     std::chrono::day(static_cast<unsigned>(d))};
  // Catches impossible months and days, leap years included: 2023-02-29 fails, 2024-02-29 passes.
  if (!ymd.ok()) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s, ms);
}

int DateTime::Year() const { return CivilOf(ticks).year; }
int DateTime::Month() const { return CivilOf(ticks).month; }
int DateTime::Day() const { return CivilOf(ticks).day; }
int DateTime::Hour() const { return static_cast<int>(TicksOfDay(ticks) / (3600 * TicksPerSecond)); }
// The time-of-day readers divide down to their unit, then wrap. At 08:05:30 the day is 29130
// seconds old: 485 whole minutes, and 485 % 60 is 5.
int DateTime::Minute() const { return static_cast<int>(TicksOfDay(ticks) / (60 * TicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(TicksOfDay(ticks) / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(TicksOfDay(ticks) / TicksPerMillisecond % 1000); }

std::string DateTime::Format(bool withMillis) const {
  Civil c = CivilOf(ticks);
  char buf[40];
  if (withMillis)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d %03d", c.year, c.month, c.day, Hour(), Minute(),
                  Second(), Millisecond());
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
  return buf;
}

double GMTimeUtils::ElapsedSeconds() { return gClock->ElapsedSeconds(); }

// Also discards a server time already set, so the next read starts from the new clock's wall time
// until SetNetTime is called again.
void GMTimeUtils::SetDeviceClock(DeviceClock* clock) {
  gClock = clock ? clock : &gSystemClock;
  // A new clock has its own elapsed count; a mark taken on the old one means nothing.
  gStarted = false;
  gIsNetTime = false;
  gNetTime = 0;
}

void GMTimeUtils::EnsureStarted() {
  if (gStarted) return;
  gStarted = true;
  gNetTime = 0;
  CheckNowTime();
}

bool GMTimeUtils::IsNetTime() { return gIsNetTime; }

// Goes back to the device base even after a server time was accepted. Wall time and mark are read
// together, since elapsed time is counted from that moment.
void GMTimeUtils::CheckNowTime() {
  gStarted = true;
  gIsNetTime = false;
  gStartTime = gClock->UtcTicksSinceUnixEpoch();
  gMark = gClock->ElapsedSeconds();
}

bool GMTimeUtils::SetNetTime(int64_t seconds) {
  // Must precede setting the server base. Otherwise the first later read would find the clock not
  // started, run CheckNowTime and lose the server time.
  EnsureStarted();
  if (seconds < MinNetSeconds || seconds > MaxNetSeconds) {
    GMDebug::Error("GMTimeUtils.SetNetTime: server time " + std::to_string(seconds) +
                      " s is outside the accepted range; the device clock stays the base");
    return false;
  }
  // The range check above also keeps this product far inside 64 bits.
  gNetTime = seconds * DateTime::TicksPerSecond;
  gIsNetTime = true;
  // A fresh mark is needed, or the seconds that passed before the server's answer would be added
  // to its time.
  gMark = gClock->ElapsedSeconds();
  return true;
}

int64_t GMTimeUtils::BaseTicks() {
  EnsureStarted();
  return gIsNetTime ? gNetTime : gStartTime;
}

int64_t GMTimeUtils::ElapsedTicksSinceMark() {
  double elapsed = gClock->ElapsedSeconds() - gMark;
  return static_cast<int64_t>(elapsed * static_cast<double>(DateTime::TicksPerSecond));
}

int64_t GMTimeUtils::CurrentTimeMillis() {
  // Taken before the subtraction because the first call may set gMark. With a base of 12,345,678
  // ticks and 2.5 seconds elapsed, the result is 1234 + 2500 = 3734.
  int64_t base = BaseTicks();
  double elapsed = gClock->ElapsedSeconds() - gMark;
  return base / DateTime::TicksPerMillisecond + static_cast<int64_t>(elapsed * 1000.0);
}

DateTime GMTimeUtils::CurrentNetTime() { return BeiJingEpoch().AddTicks(BaseTicks() + ElapsedTicksSinceMark()); }

DateTime GMTimeUtils::BeiJingEpoch() { return DateTime{DateTime::UnixEpochTicks + kBeiJingOffsetTicks}; }

DateTime GMTimeUtils::GetDateTime(int64_t seconds) { return BeiJingEpoch().AddSeconds(seconds); }

DateTime GMTimeUtils::GetDateTime(std::string_view seconds) {
  auto v = ParseInt64(seconds);
  if (!v) {
    GMDebug::Error("GMTimeUtils.GetDateTime: \"" + std::string(seconds) + "\" is not a number of seconds");
    return BeiJingEpoch();
  }
  return GetDateTime(*v);
}

// Drops the milliseconds: 1999 gives 08:00:01 on the epoch day, whereas MillisToDateTime keeps the
// .999.
DateTime GMTimeUtils::GetDateTimeM(int64_t millis) { return GetDateTime(millis / 1000); }

DateTime GMTimeUtils::GetDateTimeM(std::string_view millis) {
  auto v = ParseInt64(millis);
  if (!v) {
    GMDebug::Error("GMTimeUtils.GetDateTimeM: \"" + std::string(millis) + "\" is not a number of milliseconds");
    return BeiJingEpoch();
  }
  return GetDateTimeM(*v);
}

DateTime GMTimeUtils::MillisToDateTime(int64_t millis) { return BeiJingEpoch().AddMilliseconds(millis); }

DateTime GMTimeUtils::GetConvertIntDateTime(std::string_view text) {
  auto parsed = DateTime::Parse(text);
  // Unlike the text overloads above, this logs nothing.
  if (!parsed) return BeiJingEpoch();
  return DateTime{parsed->ticks - parsed->ticks % DateTime::TicksPerSecond};
}

// Compares calendar dates, not distance: 23:59:59 and the midnight one second later are different
// days.
bool GMTimeUtils::IsSameDay(DateTime a, DateTime b) {
  Civil ca = CivilOf(a.ticks), cb = CivilOf(b.ticks);
  return ca.year == cb.year && ca.month == cb.month && ca.day == cb.day;
}

bool GMTimeUtils::IsToday(DateTime t) { return IsSameDay(t, CurrentNetTime()); }

namespace {
// Reached through a function so that a store handed over while statics are being
// made finds this one made.
GMTimeUtils::DayMarkStore& DayMark() {
  static GMTimeUtils::DayMarkStore store;
  return store;
}
std::string ReadDayMark() { return DayMark().read ? DayMark().read() : std::string(); }
}  // namespace

void GMTimeUtils::KeepDayMarkIn(DayMarkStore store) { DayMark() = std::move(store); }

void GMTimeUtils::SetDayTime() {
  if (DayMark().write) DayMark().write(CurrentNetTime().Format());
}

bool GMTimeUtils::IsNewDay(bool setDayTime) {
  std::string text = ReadDayMark();
  bool result = text.empty() || !IsToday(GetConvertIntDateTime(text));
  if (result && setDayTime) SetDayTime();
  return result;
}

bool GMTimeUtils::IsFirstDay() { return ReadDayMark().empty(); }

// Negative when `millis` lies in the future.
int64_t GMTimeUtils::GetTimeSpan(int64_t millis) { return CurrentTimeMillis() - millis; }

std::optional<double> GMTimeUtils::GetTimeSpan(std::string_view text) {
  auto parsed = DateTime::Parse(text, true);
  if (!parsed) {
    GMDebug::Error("GMTimeUtils.GetTimeSpan: \"" + std::string(text) + "\" is not \"yyyy-MM-dd HH:mm:ss fff\"");
    return std::nullopt;
  }
  // Both sides are Beijing civil ticks, so no offset is applied. 15,000,000 ticks give 1500.0.
  return static_cast<double>(CurrentNetTime().ticks - parsed->ticks) / static_cast<double>(DateTime::TicksPerMillisecond);
}

// Days and fraction appear only when nonzero. 937,845,000,000 ticks are 93784 seconds and
// 5,000,000 ticks, printed "1.02:03:04.5000000"; zero prints "00:00:00".
std::string GMTimeUtils::FormatTimeSpan(int64_t ticks) {
  std::string out;
  // The magnitude is taken in unsigned arithmetic so the most negative span has one.
  uint64_t mag = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  if (ticks < 0) out += '-';
  const uint64_t perSecond = static_cast<uint64_t>(DateTime::TicksPerSecond);
  uint64_t totalSeconds = mag / perSecond;
  uint64_t fraction = mag % perSecond;
  uint64_t d = totalSeconds / 86400;
  char buf[64];
  if (d > 0) {
    std::snprintf(buf, sizeof buf, "%llu.", static_cast<unsigned long long>(d));
    out += buf;
  }
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", static_cast<unsigned>(totalSeconds / 3600 % 24),
                static_cast<unsigned>(totalSeconds / 60 % 60), static_cast<unsigned>(totalSeconds % 60));
  out += buf;
  if (fraction) {
    // Seven padded digits, because the fraction counts ten-millionths of a second: 5000 must read
    // ".0005000".
    std::snprintf(buf, sizeof buf, ".%07llu", static_cast<unsigned long long>(fraction));
    out += buf;
  }
  return out;
}

std::string GMTimeUtils::GetDataTimeSpan(std::string_view text) {
  auto parsed = DateTime::Parse(text, true);
  if (!parsed) {
    GMDebug::Error("GMTimeUtils.GetDataTimeSpan: \"" + std::string(text) + "\" is not \"yyyy-MM-dd HH:mm:ss fff\"");
    return {};
  }
  return FormatTimeSpan(CurrentNetTime().ticks - parsed->ticks);
}

std::string GMTimeUtils::CurrentTime(bool showMillis) { return CurrentNetTime().Format(showMillis); }

std::string GMTimeUtils::CurrentTime(int64_t millis, bool showMillis) { return GetDateTimeM(millis).Format(showMillis); }

std::string GMTimeUtils::GetShowTime(int64_t seconds, int type) {
  if (type != 1) return {};
  DateTime t = GetDateTime(seconds);
  return std::to_string(t.Year()) + "." + std::to_string(t.Month()) + "." + std::to_string(t.Day());
}

std::string GMTimeUtils::GetShowTime(std::string_view seconds, int type) {
  // Tested before parsing, so other types never log malformed text.
  if (type != 1) return {};
  // Subtracting the epoch recovers the Unix seconds: "86400" gives "1970.1.2", and malformed text
  // shows the epoch, "1970.1.1".
  return GetShowTime(GetDateTime(seconds).ticks / DateTime::TicksPerSecond -
                         BeiJingEpoch().ticks / DateTime::TicksPerSecond,
                     type);
}

}  // namespace Vaskel
