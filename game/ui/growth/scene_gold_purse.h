#pragma once
#include <string>

namespace Vaskel {

// What the growth scene may still pay today. The scene pays on every arrival, so a
// growth screen left open would otherwise earn gold for the shop without end; the
// day's total is capped by the parameter PID_GrowSceneDailyGold (Beijing calendar
// day), kept in the setting store so a restart does not refill it.
class SceneGoldPurse {
 public:
  static constexpr int DefaultDailyCap = 500;
  static constexpr const char* DayKey = "GrowScene.GoldDay";
  static constexpr const char* PaidKey = "GrowScene.GoldPaid";

  // The cap from the parameter table, or the default when the table has no usable row.
  static int DailyCap();
  // Gold paid today so far.
  static int PaidToday();
  // Takes up to `wanted` from what is left today and answers what was granted (0 once
  // the day's cap is reached). Nothing is granted without a setting store to count in.
  static int Take(int wanted);

 private:
  static std::string Today();
};

}  // namespace Vaskel
