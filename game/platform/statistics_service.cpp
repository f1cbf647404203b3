/*
 * Turns numbered events, level results and bonuses into a log line and an entry in the local
 * analytics file. The short overloads for numbered events fill in defaults and meet in the one
 * with an idx, which may take its texts from the statistics table. That one, like the level and
 * bonus events, ends in the overload taking a text id and a list of pairs, which writes the log
 * line and calls Record. With the debug cheat on, numbered and level events stop early, but
 * bonuses are still written.
 */
#include "platform/statistics_service.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/common_info_service.h"
#include "data/gm_zj_statistics_info.h"
#include "engine/random.h"
#include "platform/platform_component.h"
#include "profile/gm_dictionary_data.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "util/gm_debug.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {

std::string Decimal(StatisticsConstants id) { return std::to_string(static_cast<int>(id)); }

// The numbered events' receiver: the player's local analytics file, beside the log line.
void Record(const std::string& eventId, const std::vector<std::pair<std::string, std::string>>& pairs) {
  auto* platform = GameEntry::Platform();
  // Without the platform component the event reaches only the log.
  if (!platform) return;
  nlohmann::ordered_json labels = nlohmann::ordered_json::object();
  // An event without a label arrives as one pair of empty texts; dropping the empty key leaves its
  // labels an empty object.
  for (const auto& [k, v] : pairs)
    if (!k.empty()) labels[k] = v;
  auto* config = GameEntry::GmConfig();
  platform->Analytics().Append(GMTimeUtils::CurrentTimeMillis(), config ? config->ChannelName : std::string(),
                               eventId, labels);
}

}  // namespace

void StatisticsService::Login() {
  auto& dictionary = GMDictionaryData::Instance();
  if (dictionary.GetDictionary(Constant::Notification::TD_UserID)) return;
  std::string id = "User_" + std::to_string(GMTimeUtils::CurrentTimeMillis()) +
                   std::to_string(vk::engine::Random::Range(10000, 99999));
  dictionary.SetValue(Constant::Notification::TD_UserID, std::string_view(id));
}

bool StatisticsService::DebugCheat() {
  auto* config = GameEntry::GmConfig();
  return config && config->IsDebugCheat;
}

// One pass from left to right, so braces inside an inserted argument are not expanded again. With
// the single argument "7", "{{{0}}} lv{1}" becomes "{7} lv": doubled braces give one, and {1} has
// no argument.
std::string StatisticsService::FormatPlaceholders(const std::string& format, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{') {
      size_t close = format.find('}', i);
      // An opening brace that is never closed ends the scan and keeps the rest of the text as it
      // is.
      if (close == std::string::npos) {
        out.append(format, i, std::string::npos);
        break;
      }
      std::string index = format.substr(i + 1, close - i - 1);
      // At most five digits are accepted, so stoul can neither throw nor overflow; "{0:N2}" is no
      // plain number and yields nothing.
      bool digits = !index.empty() && index.size() < 6 &&
                    index.find_first_not_of("0123456789") == std::string::npos;
      if (digits) {
        size_t n = std::stoul(index);
        if (n < arguments.size()) out += arguments[n];
      }
      i = close;
    } else {
      out += c;
    }
  }
  return out;
}

const GMZJStatisticsInfo* StatisticsService::FindStatisticsInfo(int eventId, int idx) {
  return CommonInfoService::Instance().FindStatisticsInfo(eventId, idx);
}

void StatisticsService::Event(StatisticsConstants id, bool useStatisticsInfo) {
  Event(id, 0, std::string(), std::string(), useStatisticsInfo);
}

void StatisticsService::Event(StatisticsConstants id, const std::string& kValue, bool useStatisticsInfo) {
  Event(id, 0, kValue, std::string(), useStatisticsInfo);
}

void StatisticsService::Event(StatisticsConstants id, const std::string& kValue, const std::string& pValue,
                              bool useStatisticsInfo) {
  Event(id, 0, kValue, pValue, useStatisticsInfo);
}

void StatisticsService::Event(StatisticsConstants id, int idx, const std::string& kValue, const std::string& pValue,
                              bool useStatisticsInfo) {
  if (DebugCheat()) return;
  std::string eventId = Decimal(id);
  if (useStatisticsInfo) {
    // In a row with both Key and Parameter, each is formatted with its own {0}: kValue in the Key,
    // pValue in the Parameter, and the two form one pair. A Key alone takes kValue as {0} and
    // pValue as {1} and becomes a label with an empty value. A row without a Key sends the bare
    // id. If no row matches, the caller's texts are used unformatted below.
    if (const auto* row = FindStatisticsInfo(static_cast<int>(id), idx)) {
      if (!row->Key.empty() && !row->Parameter.empty())
        Event(eventId, std::vector<std::string>{FormatPlaceholders(row->Key, {kValue}),
                                                FormatPlaceholders(row->Parameter, {pValue})});
      else if (!row->Key.empty())
        Event(eventId, FormatPlaceholders(row->Key, {kValue, pValue}));
      else
        Event(eventId);
      return;
    }
  }
  // An empty kValue drops pValue too: "" with "5" is sent as the bare id.
  if (kValue.empty())
    Event(eventId);
  else if (pValue.empty())
    Event(eventId, kValue);
  else
    Event(eventId, std::vector<std::string>{kValue, pValue});
}

void StatisticsService::Event(StatisticsConstants, int, const std::vector<std::string>&) {
  // The pairs of these figures are gathered on the phone for a receiver the game never
  // names; with no receiver there is nothing to write.
}

void StatisticsService::Event(const std::string& eventId) {
  Event(eventId, std::vector<std::string>{std::string(), std::string()});
}

void StatisticsService::Event(const std::string& eventId, const std::string& label) {
  Event(eventId, std::vector<std::string>{label, std::string()});
}

void StatisticsService::Event(const std::string& eventId, const std::vector<std::string>& pairs) {
  std::vector<std::pair<std::string, std::string>> map;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    // A repeated key keeps its first place but takes the last value. For id "x" the items a, 1, b,
    // 2, a, 3 give the log line "x-a>>3b>>2", as pairs are joined without a separator.
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& p) { return p.first == pairs[i]; });
    if (it != map.end())
      it->second = pairs[i + 1];
    else
      map.emplace_back(pairs[i], pairs[i + 1]);
  }
  std::string line = eventId + "-";
  for (const auto& [k, v] : map) line += k + ">>" + v;
  GMDebug::Log(line);
  Record(eventId, map);
}

// Status 0 is a start, 1 a finish and -1 a failure; the score given to the last two is not
// recorded.
void StatisticsService::LevelEvent(int status, const std::string& level, int64_t duration) {
  if (DebugCheat()) return;
  Event("um_plus_game_level", std::vector<std::string>{"game_level", level, "game_status", std::to_string(status),
                                                       "game_duration", std::to_string(duration), "game_user_level",
                                                       "1"});
}

void StatisticsService::StartLevel(const std::string& level) { LevelEvent(0, level, 0); }
void StatisticsService::FinishLevel(const std::string& level, int64_t duration, int) { LevelEvent(1, level, duration); }
void StatisticsService::FailLevel(const std::string& level, int64_t duration, int) { LevelEvent(-1, level, duration); }

void StatisticsService::Bonus(const std::string& source, const std::string& coin, const std::string& level) {
  Event("um_plus_game_bonus", std::vector<std::string>{"game_bonus_source", source, "game_coin", coin, "game_level",
                                                       level, "game_user_level", "1"});
}

}  // namespace Vaskel
