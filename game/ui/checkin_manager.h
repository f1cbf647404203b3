#pragma once
#include <optional>

#include "profile/gm_user_data.h"
#include "util/gm_time_utils.h"
#include "util/singleton.h"

namespace Vaskel {

// The rules of the daily check-in over the profile's record: how many days of the run
// are collected, whether today is done, and how a check-in extends the run. Every day
// test reads the game's clock (Beijing civil time) and compares calendar days.
//
// The pure forms (taking the record, now and the calendar's length) are the rules
// themselves; the profile forms apply them to the stored record.
class CheckinManager : public VKInstance<CheckinManager> {
 public:
  void InitData() override {}

  static int CheckedFlagToCheckInDays(int flag);
  static int CheckInDaysToCheckedFlag(int num);

  static int CheckedDays(const CheckinData& data);
  static DateTime LastCheckinTime(const CheckinData& data);
  static bool AlreadCheckedToday(const CheckinData& data, DateTime now);
  static bool IsContinueCheckin(const CheckinData& data, DateTime now);
  // A run that has filled the calendar starts again at day 1 once today is open, so
  // the run is never longer than the calendar (and the flag never overflows).
  static CheckinData Updated(const CheckinData& data, DateTime now, int calendarDays);
  // The record after today's check-in; nullopt when today is done already.
  static std::optional<CheckinData> CheckedIn(const CheckinData& data, DateTime now);

  // Over the profile's record and the game's clock.
  static int CheckedDays();
  static DateTime LastCheckinTime();
  static bool AlreadCheckedToday();
  static bool IsContinueCheckin();
  static bool CouldCheckin() { return !AlreadCheckedToday(); }
  // The number of days of the calendar: the rows of the check-in table.
  static int CalendarDays();
  static void Update();
  // Stores today's check-in; false (and nothing stored) when today is done already.
  static bool CheckIn();
};

}  // namespace Vaskel
