#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/gm_zj_statistics_info.h"
#include "engine/bounded_file.h"
#include "platform/statistics_service.h"
#include "platform/talking_data_manager.h"
#include "platform_fixture.h"

namespace Vaskel::test {
namespace {

class StatisticsTest : public PlatformFixture {
 protected:
  void LoadAuthoredTable() {
    auto* table = tables->CreateDataTable<GMZJStatisticsInfo>();
    ASSERT_NE(table, nullptr);
    std::ifstream in(std::filesystem::path(PINYINRUN_SOURCE_DIR) /
                     "assets/package/Assets/GameMain/GMResources/DataTables/Txt/ZJStatisticsInfo.txt");
    std::string line, error;
    while (std::getline(in, line)) {
      // Blank lines and lines starting with # hold no data, and AddDataRow would be asked to parse
      // them as rows.
      if (line.empty() || line[0] == '#') continue;
      ASSERT_TRUE(table->AddDataRow(line, error)) << error;
    }
    // Guards against a file that could not be opened: the loop would then run zero times and
    // report no error.
    ASSERT_GT(table->Count(), 20);
  }
  // Needs a table that already exists, so LoadAuthoredTable has to run first. The row is
  // tab-separated with an empty first column: id 100 and event 2000 start it as tab, 100, two
  // tabs, 2000.
  void AddRow(int id, int eventId, const std::string& key, const std::string& parameter) {
    auto* table = tables->GetDataTable<GMZJStatisticsInfo>();
    std::string error;
    ASSERT_TRUE(table->AddDataRow("\t" + std::to_string(id) + "\t\t" + std::to_string(eventId) + "\t0\t" + key +
                                      "\t" + parameter,
                                  error))
        << error;
  }
  std::vector<std::string> DebugLines() const {
    std::vector<std::string> out;
    // Keeps just the lines with the "[Vaskel] " prefix and cuts off its nine characters, so other
    // log output does not disturb the comparisons.
    for (const auto& [level, text] : logs.lines)
      if (text.rfind("[Vaskel] ", 0) == 0) out.push_back(text.substr(9));
    return out;
  }
  std::vector<nlohmann::json> FileLines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir.Path() / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(StatisticsTest, NumberedEventsResolveThroughTheTable) {
  LoadAuthoredTable();
  AddRow(100, 2000, "x_{0}_{1}_{2}", "");
  struct Case {
    StatisticsConstants id;
    std::string k, p;
    std::string line;
  };
  // A line reads event number, dash, key, ">>", parameter. In the last case both values go into
  // x_{0}_{1}_{2}, which gives x_a_b_ and leaves nothing after the arrows.
  const Case cases[] = {
      {StatisticsConstants::AdRequestVideo, "AT_RewardVideo_2", "", "1001-ad_request_AT_RewardVideo_2>>"},
      {StatisticsConstants::BattleEnd, "3", "87", "6003-battle_end_3>>87"},  // key and parameter: a pair
      {StatisticsConstants::CheckinOpen, "", "", "3000-checkin_open>>"},
      // More placeholders than values: the missing ones are empty, not a failure.
      {StatisticsConstants::Unused2000, "a", "b", "2000-x_a_b_>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    logs.lines.clear();
    StatisticsService::Event(c.id, c.k, c.p, true);
    ASSERT_EQ(DebugLines(), std::vector<std::string>{c.line});
  }
  auto file = FileLines();
  // One line per case, in the order of the calls, so the indices below match the table of cases.
  ASSERT_EQ(file.size(), 4u);
  EXPECT_EQ(file[0]["event"], "1001");
  // The nested braces build a JSON object with one pair, not an array. An empty parameter is kept
  // as an empty string.
  EXPECT_EQ(file[0]["labels"], nlohmann::json({{"ad_request_AT_RewardVideo_2", ""}}));
  EXPECT_EQ(file[1]["labels"], nlohmann::json({{"battle_end_3", "87"}}));
  EXPECT_EQ(file[0]["channel"], "default");
}

TEST_F(StatisticsTest, WithoutTheTableTheValuesAreSentAsTheyAre) {
  // The table is loaded but the lookup is off, then no table at all.
  LoadAuthoredTable();
  struct Case {
    StatisticsConstants id;
    std::string k, p;
    std::string line;
  };
  const Case cases[] = {{StatisticsConstants::CheckinOpen, "", "", "3000->>"},
                        {StatisticsConstants::BattleStart, "3", "", "6000-3>>"},
                        {StatisticsConstants::BattleEnd, "3", "9", "6003-3>>9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    logs.lines.clear();
    // The last argument turns the lookup off: the constant's own number and the raw key go out, so
    // CheckinOpen gives 3000 with an empty key.
    StatisticsService::Event(c.id, c.k, c.p, false);
    EXPECT_EQ(DebugLines(), std::vector<std::string>{c.line});
  }
  tables->DestroyDataTable<GMZJStatisticsInfo>();
  logs.lines.clear();
  // Here the lookup is asked for, but there is no table left. The event must still go out, with
  // the values unchanged.
  StatisticsService::Event(StatisticsConstants::AdShow, "3", true);
  EXPECT_EQ(DebugLines(), std::vector<std::string>{"1000-3>>"});
}

TEST_F(StatisticsTest, DebugCheatSilencesNumberedAndLevelEvents) {
  config->IsDebugCheat = true;
  StatisticsService::Event(StatisticsConstants::BattleStart, "1", true);
  StatisticsService::StartLevel("1_3");
  StatisticsService::FinishLevel("1_3", 0, 10);
  EXPECT_TRUE(DebugLines().empty());
  EXPECT_TRUE(FileLines().empty());

  // Events flow again at once, so the switch is read on each call and not remembered.
  config->IsDebugCheat = false;
  StatisticsService::FailLevel("2_4", 0, 0);
  // The pairs follow one another without a separator, so the level 2_4 runs straight into
  // game_status, which is -1 for a failed level.
  ASSERT_EQ(DebugLines(), std::vector<std::string>{
                              "um_plus_game_level-game_level>>2_4game_status>>-1game_duration>>0game_user_level>>1"});
}

TEST_F(StatisticsTest, PairFormIgnoresAnOddLastItemAndLaterKeysWin) {
  // Seven items make three pairs and a rest: the second "a" replaces 1 by 3, and "dangling" has no
  // value and is dropped.
  StatisticsService::Event("e", std::vector<std::string>{"a", "1", "b", "2", "a", "3", "dangling"});
  EXPECT_EQ(DebugLines(), std::vector<std::string>{"e-a>>3b>>2"});
}

TEST(StatisticsFormatTest, Placeholders) {
  struct Case {
    const char* format;
    std::vector<std::string> args;
    const char* out;
  };
  // Doubled braces stand for literal ones, an unclosed brace stays as text, and a placeholder that
  // is no number or is out of range yields nothing.
  const Case cases[] = {{"ad_{0}", {"4_2"}, "ad_4_2"},  {"{1}-{0}", {"a", "b"}, "b-a"},
                        {"{0}{1}{2}", {"x"}, "x"},      {"{{0}}", {"x"}, "{0}"},
                        {"open {", {"x"}, "open {"},    {"{a}{99999999}", {"x"}, ""},
                        {"plain", {}, "plain"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(StatisticsService::FormatPlaceholders(c.format, c.args), c.out);
  }
}

TEST_F(StatisticsTest, NamedEventGoesThroughTheCustomOperationIntoTheFile) {
  // The recording bridge has to be in place before the event is sent, or the call would not be
  // captured.
  auto& bridge = UseRecordingBridge();
  TalkingDataManager::Instance().OnEvent("start_game");
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].className, "com.qz.jni.JniService");
  EXPECT_EQ(bridge.calls[0].javaMethod, "customMethod");
  EXPECT_EQ(std::get<std::string>(bridge.calls[0].arguments[0]), "TalkingData_customMethod");
  auto json = nlohmann::json::parse(std::get<std::string>(bridge.calls[0].arguments[1]));
  // Just the prefix is compared, since the rest of the callback name is not fixed by this test.
  EXPECT_TRUE(json["callBackName"].get<std::string>().starts_with("onEvent_"));
  EXPECT_EQ(json["executeName"], "onEvent");
  EXPECT_EQ(json["eventId"], "start_game");
  // An event sent without data still carries a Count of 1.
  EXPECT_EQ(json["eventData"], nlohmann::json({{"Count", 1}}));

  TalkingDataManager::EventData data;
  data["level"] = 3;
  data["name"] = std::string("hero");
  data["skipped"] = std::vector<int>{1};
  auto built = TalkingDataManager::BuildEvent("e", &data);
  // Comparing the dumped text checks the order of the keys too: Count comes after the caller's
  // own. The vector is not a supported value type, so its key is missing.
  EXPECT_EQ(built["eventData"].dump(), R"({"level":3,"name":"hero","Count":1})");
}

TEST_F(StatisticsTest, DesktopSdkWritesNamedEventsToTheAnalyticsFile) {
  TalkingDataManager::Instance().OnEvent("first_home");
  // A body that cannot be parsed must neither throw nor add a line, so the file holds the first
  // event alone.
  platform->CustomMethod("TalkingData_customMethod", std::string("not json"));
  auto file = FileLines();
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0]["event"], "first_home");
  EXPECT_EQ(file[0]["labels"], nlohmann::json({{"Count", 1}}));
  EXPECT_GT(file[0]["time"].get<int64_t>(), 0);
}

TEST_F(StatisticsTest, AFullAnalyticsFileMovesAsideAndANewOneStarts) {
  const auto path = dir.Path() / "analytics.jsonl";
  const std::string old(vk::engine::kBoundedFileLimit, '\n');
  std::ofstream(path, std::ios::binary) << old;
  TalkingDataManager::Instance().OnEvent("first_home");
  TalkingDataManager::Instance().OnEvent("first_finish");
  auto file = FileLines();
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(file[1]["event"], "first_finish");
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "analytics.jsonl.1"), old.size());
}

}  // namespace
}  // namespace Vaskel::test
