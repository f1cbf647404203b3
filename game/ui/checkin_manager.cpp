#include "ui/checkin_manager.h"

#include <bit>

#include "data/gm_checkin_info.h"
#include "framework/data_table.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"

namespace Vaskel {

int CheckinManager::CheckedFlagToCheckInDays(int flag) {
  return flag <= 0 ? 0 : std::bit_width(static_cast<unsigned>(flag));
}

int CheckinManager::CheckInDaysToCheckedFlag(int num) {
  if (num <= 0) return 0;
  if (num >= 31) return 0x7FFFFFFF;
  return static_cast<int>((1u << num) - 1u);
}

int CheckinManager::CheckedDays(const CheckinData& data) { return CheckedFlagToCheckInDays(data.checkedFlag); }

DateTime CheckinManager::LastCheckinTime(const CheckinData& data) {
  const int days = CheckedDays(data);
  if (days <= 0) return data.firstCheckTime();
  return data.firstCheckTime().AddTicks(static_cast<int64_t>(days - 1) * DateTime::TicksPerDay);
}

bool CheckinManager::AlreadCheckedToday(const CheckinData& data, DateTime now) {
  return CheckedDays(data) > 0 && GMTimeUtils::IsSameDay(LastCheckinTime(data), now);
}

bool CheckinManager::IsContinueCheckin(const CheckinData& data, DateTime now) {
  return GMTimeUtils::IsSameDay(LastCheckinTime(data).AddTicks(DateTime::TicksPerDay), now);
}

CheckinData CheckinManager::Updated(const CheckinData& data, DateTime now, int calendarDays) {
  if (calendarDays > 0 && CheckedDays(data) >= calendarDays && !AlreadCheckedToday(data, now))
    return CheckinData(data.firstCheckTicks, 0);
  return data;
}

std::optional<CheckinData> CheckinManager::CheckedIn(const CheckinData& data, DateTime now) {
  if (AlreadCheckedToday(data, now)) return std::nullopt;
  const int flag = data.checkedFlag;
  int64_t first = data.firstCheckTicks;
  if (flag <= 0) {
    first = now.ticks;
  } else if (!IsContinueCheckin(data, now)) {
    // A missed day never breaks the run: today directly follows the run's last day.
    first = now.ticks - static_cast<int64_t>(CheckedDays(data)) * DateTime::TicksPerDay;
  }
  const int days = flag <= 0 ? 1 : CheckedDays(data) + 1;
  return CheckinData(first, CheckInDaysToCheckedFlag(days));
}

int CheckinManager::CheckedDays() { return CheckedDays(PlayerService::Instance().GetCheckInData()); }

DateTime CheckinManager::LastCheckinTime() { return LastCheckinTime(PlayerService::Instance().GetCheckInData()); }

bool CheckinManager::AlreadCheckedToday() {
  return AlreadCheckedToday(PlayerService::Instance().GetCheckInData(), GMTimeUtils::CurrentNetTime());
}

bool CheckinManager::IsContinueCheckin() {
  return IsContinueCheckin(PlayerService::Instance().GetCheckInData(), GMTimeUtils::CurrentNetTime());
}

int CheckinManager::CalendarDays() {
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<GMCheckinInfo>() : nullptr;
  return table ? table->Count() : 0;
}

void CheckinManager::Update() {
  auto& player = PlayerService::Instance();
  const CheckinData data = player.GetCheckInData();
  const CheckinData updated = Updated(data, GMTimeUtils::CurrentNetTime(), CalendarDays());
  if (!(updated == data)) player.SetCheckInData(updated);
}

bool CheckinManager::CheckIn() {
  auto& player = PlayerService::Instance();
  auto next = CheckedIn(player.GetCheckInData(), GMTimeUtils::CurrentNetTime());
  if (!next) return false;
  player.SetCheckInData(*next);
  return true;
}

}  // namespace Vaskel
