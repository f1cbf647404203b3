#pragma once
#include <array>
#include <string>
#include <vector>

#include "profile/parent_record.h"
#include "util/singleton.h"

namespace Vaskel {

// The parents' settings and the record of what the child played: active play time per
// Beijing day with the daily limit, battles per mode and the accuracy of the last
// battles. Read from the store on first use and written back on every change.
class ParentService : public Singleton<ParentService> {
 public:
  static constexpr const char* SaveKey = "ParentCorner";
  // The daily limits a parent can choose, in minutes; 0 is "off".
  static constexpr std::array<int, 5> LimitChoices{0, 15, 30, 45, 60};
  static constexpr int GrantMinutes = 10;
  // A gap between two counted moments longer than this (a machine asleep without a
  // pause notice) counts as this much at most.
  static constexpr double MaxCountedGap = 5.0;

  // Today as the game's clock says, never earlier than a day already seen.
  std::string Today();

  // Adds active play to today. Negative or not-a-number amounts count nothing. The
  // store gets it in steps of SaveEvery seconds, and at once when the limit is reached.
  void AddPlaySeconds(double seconds);
  // Puts play not yet stored into the store.
  void Flush();
  static constexpr double SaveEvery = 10.0;
  double TodaySeconds();
  // Seconds played on `day` ("yyyy-MM-dd"); 0 for a day with no play.
  double SecondsOn(const std::string& day);
  // The last `count` days up to today, oldest first, as "yyyy-MM-dd".
  std::vector<std::string> LastDays(int count);

  int LimitMinutes() { return Record().limitMinutes; }
  // A value that is not one of LimitChoices is refused (logged) and changes nothing.
  bool SetLimitMinutes(int minutes);
  // Today's allowance in seconds including what a parent granted; 0 when there is no limit.
  double TodayAllowanceSeconds();
  bool LimitReached();
  void GrantExtraMinutes(int minutes = GrantMinutes);

  bool VideosAllowed() { return Record().videosAllowed; }
  void SetVideosAllowed(bool allowed);

  // One settled battle: its mode (1 to 4), whether it was won and the accuracy shown.
  void RecordBattle(int mode, bool won, float accuracyPercent);
  ModePlay ModeStats(int mode);
  std::vector<float> RecentAccuracy() { return Record().recentAccuracy; }

  const ParentRecord& Current() { return Record(); }
  // Forgets what was read, so the next use reads the store again.
  void Reload() { loaded_ = false; }

 private:
  ParentRecord& Record();
  DayPlay& TodayEntry();
  void Save();

  ParentRecord record_;
  bool loaded_ = false;
  double unsaved_ = 0;
};

}  // namespace Vaskel
