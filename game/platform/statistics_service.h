#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/statistics_constants.h"
#include "util/singleton.h"

namespace Vaskel {

class GMZJStatisticsInfo;

// Analytics front of the game. Login is called once at launch; the numbered events are
// resolved through the statistics table and written to the debug log and the player's
// local analytics file.
class StatisticsService : public VKInstance<StatisticsService> {
 public:
  void InitData() override {}
  // Gives the device its analytics user id ("TD_UserID" in the persisted dictionary)
  // the first time; later launches keep the one stored.
  void Login();

  static void Event(StatisticsConstants id, bool useStatisticsInfo = false);
  static void Event(StatisticsConstants id, const std::string& kValue, bool useStatisticsInfo = false);
  static void Event(StatisticsConstants id, const char* kValue, bool useStatisticsInfo = false) {
    Event(id, std::string(kValue), useStatisticsInfo);
  }
  static void Event(StatisticsConstants id, const std::string& kValue, const std::string& pValue,
                    bool useStatisticsInfo = false);
  static void Event(StatisticsConstants id, const char* kValue, const char* pValue, bool useStatisticsInfo = false) {
    Event(id, std::string(kValue), std::string(pValue), useStatisticsInfo);
  }
  static void Event(StatisticsConstants id, int idx, const std::string& kValue, const std::string& pValue,
                    bool useStatisticsInfo);
  // The pair form of the 7000 events: nothing leaves the game.
  static void Event(StatisticsConstants id, int value, const std::vector<std::string>& pairs);

  static void Event(const std::string& eventId);
  static void Event(const std::string& eventId, const std::string& label);
  // Pairs of key and value; an odd last item is ignored.
  static void Event(const std::string& eventId, const std::vector<std::string>& pairs);

  static void StartLevel(const std::string& level);
  static void FinishLevel(const std::string& level, int64_t duration, int score);
  static void FailLevel(const std::string& level, int64_t duration, int score);
  static void Bonus(const std::string& source, const std::string& coin, const std::string& level);

  static void ProfileSignIn() {}
  static void SetUserLevel() {}
  static void Revive() {}
  static void OrnInitInfo() {}
  static void OrnStartPlay() {}
  static void OrnEndPlay() {}
  static void OrnRevive() {}
  static void OrnLogin() {}
  static void OrnCoin() {}
  static void OrnShopTrade() {}
  static void OrnAdEvent() {}
  static void OrnModuleConversion() {}

  // "{0}", "{1}", … replaced by the arguments; a placeholder past the last argument (or
  // malformed) becomes empty instead of failing the event.
  static std::string FormatPlaceholders(const std::string& format, const std::vector<std::string>& arguments);
  // The statistics row for (eventId, idx) in the loaded table, or nullptr.
  static const GMZJStatisticsInfo* FindStatisticsInfo(int eventId, int idx);

 private:
  static bool DebugCheat();
  static void LevelEvent(int status, const std::string& level, int64_t duration);
};

}  // namespace Vaskel
