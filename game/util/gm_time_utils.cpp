#include "util/gm_time_utils.h"

#include <chrono>
#include <cstdio>

#include "engine/engine.h"

namespace Vaskel {

namespace {
double RealTimeSinceStartup() {
  auto* e = vk::engine::Engine::Current();
  return e ? e->GetClock().realtimeSinceStartup : 0.0;
}
}  // namespace

void GMTimeUtils::SetNetTime(int64_t seconds) {
  isNetTime_ = true;
  captured_ = true;
  baseMillis_ = seconds * 1000;
  mark_ = RealTimeSinceStartup();
}

void GMTimeUtils::CheckNowTime() {
  isNetTime_ = false;
  captured_ = true;
  baseMillis_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  mark_ = RealTimeSinceStartup();
}

int64_t GMTimeUtils::CurrentTimeMillis() {
  if (!captured_) CheckNowTime();
  return baseMillis_ + static_cast<int64_t>((RealTimeSinceStartup() - mark_) * 1000.0);
}

std::string GMTimeUtils::CurrentNetTimeText() {
  using namespace std::chrono;
  sys_time<milliseconds> t{milliseconds(CurrentTimeMillis() + 8LL * 3600 * 1000)};
  auto day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss hms{floor<seconds>(t - day)};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

}  // namespace Vaskel
