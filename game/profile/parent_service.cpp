#include "profile/parent_service.h"

#include <algorithm>
#include <cmath>

#include "profile/stored_record.h"
#include "util/gm_debug.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {
std::string DayOf(DateTime t) { return t.Format().substr(0, 10); }

std::optional<DateTime> StartOfDay(const std::string& day) {
  return DateTime::Parse(day + " 00:00:00");
}
}  // namespace

ParentRecord& ParentService::Record() {
  // Before start-up opened the store there is nothing to read yet, and a record made
  // up now must never be written over the stored one.
  if (!loaded_ && RecordStore()) {
    record_ = ParentRecord{};
    if (LoadStoredRecord(SaveKey, record_) == StoredRecordState::Damaged) record_ = ParentRecord{};
    // Keep only what the corner can show, whatever the stored text held.
    if (std::find(LimitChoices.begin(), LimitChoices.end(), record_.limitMinutes) == LimitChoices.end())
      record_.limitMinutes = 0;
    if (record_.days.size() > ParentRecord::MaxDays)
      record_.days.erase(record_.days.begin(), record_.days.end() - ParentRecord::MaxDays);
    if (record_.recentAccuracy.size() > ParentRecord::MaxRecent)
      record_.recentAccuracy.erase(record_.recentAccuracy.begin(),
                                   record_.recentAccuracy.end() - ParentRecord::MaxRecent);
    for (auto& d : record_.days) {
      if (!(d.seconds >= 0)) d.seconds = 0;
      d.extraMinutes = std::clamp(d.extraMinutes, 0, 24 * 60);
    }
    loaded_ = true;
  }
  return record_;
}

void ParentService::Save() {
  if (!loaded_) return;
  SaveStoredRecord(SaveKey, record_);
  unsaved_ = 0;
}

void ParentService::Flush() {
  if (unsaved_ > 0) Save();
}

std::string ParentService::Today() {
  auto& r = Record();
  std::string now = DayOf(GMTimeUtils::CurrentNetTime());
  if (r.lastDay.empty() || now > r.lastDay) {
    r.lastDay = now;
    Save();
  }
  return r.lastDay;
}

DayPlay& ParentService::TodayEntry() {
  const std::string today = Today();
  auto& days = Record().days;
  if (days.empty() || days.back().day != today) {
    days.push_back(DayPlay{today, 0, 0});
    if (days.size() > ParentRecord::MaxDays) days.erase(days.begin(), days.end() - ParentRecord::MaxDays);
  }
  return days.back();
}

void ParentService::AddPlaySeconds(double seconds) {
  if (!(seconds > 0)) return;
  seconds = std::min(seconds, 86'400.0);
  TodayEntry().seconds += seconds;
  unsaved_ += seconds;
  if (unsaved_ >= SaveEvery || LimitReached()) Save();
}

double ParentService::TodaySeconds() { return SecondsOn(Today()); }

double ParentService::SecondsOn(const std::string& day) {
  for (const auto& d : Record().days)
    if (d.day == day) return d.seconds;
  return 0;
}

std::vector<std::string> ParentService::LastDays(int count) {
  std::vector<std::string> out;
  auto start = StartOfDay(Today());
  if (!start || count <= 0) return out;
  for (int i = count - 1; i >= 0; --i) out.push_back(DayOf(start->AddSeconds(-86'400LL * i)));
  return out;
}

bool ParentService::SetLimitMinutes(int minutes) {
  if (std::find(LimitChoices.begin(), LimitChoices.end(), minutes) == LimitChoices.end()) {
    GMDebug::LogWarning("ParentService: " + std::to_string(minutes) + " minutes is not a daily limit on offer");
    return false;
  }
  Record().limitMinutes = minutes;
  Save();
  return true;
}

double ParentService::TodayAllowanceSeconds() {
  const int limit = Record().limitMinutes;
  if (limit <= 0) return 0;
  const std::string today = Today();
  int extra = 0;
  for (const auto& d : Record().days)
    if (d.day == today) extra = d.extraMinutes;
  return 60.0 * (limit + extra);
}

bool ParentService::LimitReached() {
  const double allowance = TodayAllowanceSeconds();
  return allowance > 0 && TodaySeconds() >= allowance;
}

void ParentService::GrantExtraMinutes(int minutes) {
  if (minutes <= 0) return;
  auto& today = TodayEntry();
  today.extraMinutes = std::min(today.extraMinutes + minutes, 24 * 60);
  // The grant counts from now: time already played past the limit is not taken from it.
  const double allowance = TodayAllowanceSeconds();
  if (allowance > 0 && today.seconds > allowance - 60.0 * minutes) today.seconds = allowance - 60.0 * minutes;
  Save();
}

void ParentService::SetVideosAllowed(bool allowed) {
  Record().videosAllowed = allowed;
  Save();
}

void ParentService::RecordBattle(int mode, bool won, float accuracyPercent) {
  if (mode < 1 || mode > 4) return;
  auto& stats = Record().modes[std::to_string(mode)];
  stats.played = stats.played < INT32_MAX ? stats.played + 1 : stats.played;
  if (won && stats.won < stats.played) ++stats.won;
  float a = std::isfinite(accuracyPercent) ? std::clamp(accuracyPercent, 0.0f, 100.0f) : 0.0f;
  auto& recent = Record().recentAccuracy;
  recent.push_back(a);
  if (recent.size() > ParentRecord::MaxRecent) recent.erase(recent.begin(), recent.end() - ParentRecord::MaxRecent);
  Save();
}

ModePlay ParentService::ModeStats(int mode) {
  auto& modes = Record().modes;
  auto it = modes.find(std::to_string(mode));
  if (it == modes.end()) return {};
  ModePlay m = it->second;
  m.played = std::max(0, m.played);
  m.won = std::clamp(m.won, 0, m.played);
  return m;
}

}  // namespace Vaskel
