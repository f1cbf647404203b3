#include <gtest/gtest.h>

#include "data/common_info_service.h"
#include "data/dictionary_service.h"
#include "data/gm_init_manager.h"
#include "data/param_service.h"
#include "game_table_fixture.h"
#include "harness/log_capture.h"

namespace Vaskel::test {
namespace {

using vk::engine::LogLevel;

class LookupServicesTest : public GameTableFixture {
 protected:
  // A table of the row class made from text rows, as the manager keeps it.
  template <class Row>
  void MakeTable(const std::string& rows) {
    // A failed ASSERT leaves only this helper, not the calling test, so the test's later
    // expectations still run and may fail as well.
    auto* table = tables->CreateDataTable<Row>();
    ASSERT_NE(table, nullptr);
    std::string error;
    ASSERT_TRUE(table->ParseData(std::string_view(rows), error, "Made.txt")) << error;
  }
};

TEST_F(LookupServicesTest, AnswersFromTheAuthoredTables) {
  ASSERT_TRUE(LoadAllTables(LoadType::Bytes));
  ASSERT_TRUE(failed->empty());

  auto& params = ParamService::Instance();
  EXPECT_EQ(&params, &ParamService::Instance());
  EXPECT_EQ(params.GetArrayValue<float>(ParamID::PID_PlayerMoveSpeed), (std::vector<float>{3, 3, 2.5f, 2}));
  auto ranges = params.GetArrayValue<std::string>(ParamID::PID_AICorrectRate);
  ASSERT_TRUE(ranges);
  ASSERT_EQ(ranges->size(), 4u);
  EXPECT_EQ(ranges->front(), "0.03-0.05");
  auto rates = params.GetAICorrectRates();
  ASSERT_TRUE(rates);
  EXPECT_FLOAT_EQ((*rates)[0].low, 0.03f);
  EXPECT_FLOAT_EQ((*rates)[3].high, 0.09f);
  EXPECT_FLOAT_EQ(params.GetFloatValue(ParamID::PID_FirstAICorrectRate).value_or(-1), 0.002f);
  EXPECT_EQ(params.GetStringValue(ParamID::PID_PlayerMoveSpeed), "3|3|2.5|2");

  auto& init = GMInitManager::Instance();
  EXPECT_EQ(init.FindDefaultHeroId(), 1);
  EXPECT_EQ(init.FindDefaultDiamond(), 0);
  EXPECT_EQ(init.FindDefaultGold(), 100);
  EXPECT_EQ(init.FindAdGetDiamond(), 20);
  EXPECT_EQ(init.FindAdGetGold(), 50);
  EXPECT_EQ(init.FindInitInfo("gold"), nullptr) << "keys compare exactly";
  EXPECT_EQ(init.GetString("NoSuchKey"), "0");
  EXPECT_EQ(init.GetInt("NoSuchKey"), 0);
  EXPECT_EQ(init.GetFloat("NoSuchKey"), 0.0f);

  auto& dictionary = DictionaryService::Instance();
  EXPECT_EQ(dictionary.GetString("Locked"), "未解锁！");
  EXPECT_EQ(dictionary.GetString("Nothing"), "0");
  EXPECT_EQ(dictionary.GetInt("Nothing"), 0);

  auto& common = CommonInfoService::Instance();
  const auto* show = common.FindStatisticsInfo(1000, 0);
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->Key, "ad_show_{0}");
  EXPECT_EQ(common.FindStatisticsInfo(1000, 99), nullptr);
  EXPECT_EQ(common.FindEffectInfo(-5), nullptr);
}

TEST_F(LookupServicesTest, ParameterArraysAreCheckedWhenRead) {
  // Id 4 is left out to give a missing row. The others each break differently: a range without a
  // dash, three values where four are needed, a word, and a comma inside a number.
  MakeTable<GMParamInfo>(
      "\t1\tAICorrectRate\t0.25-0.38|0.28|0.25-0.40|0.30-0.45\n"
      "\t2\tPlayerMoveSpeed\t3|3|2.5\n"
      "\t3\tFirstAICorrectRate\tfast\n"
      "\t5\t5WinAICorrectRate\t0,5\n");
  struct Case {
    ParamID id;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {ParamID::PID_AICorrectRate, "parameter 1: range 2 \"0.28\" is not two numbers"},
      {ParamID::PID_PlayerMoveSpeed, "parameter 2: \"3|3|2.5\" has 3 value(s)"},
      {ParamID::PID_LoseAICorrectRate, "parameter 4 has no row"},
  };
  auto& params = ParamService::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    LogCapture log;
    // Asking for text and for floats runs into the same format check, so each refuses and logs the
    // same line, which makes two.
    EXPECT_FALSE(params.GetArrayValue<std::string>(c.id));
    EXPECT_FALSE(params.GetArrayValue<float>(c.id));
    EXPECT_EQ(log.Count(LogLevel::Error, "[Vaskel] ParamService: " + c.logged), 2);
  }
  EXPECT_FALSE(params.GetAICorrectRates());
  EXPECT_FALSE(params.GetPlayerMoveSpeeds());

  // Counting starts afresh here, so the line for parameter 4 comes from GetIntValue alone and not
  // from the array reads above.
  LogCapture log;
  EXPECT_FALSE(params.GetFloatValue(ParamID::PID_FirstAICorrectRate));
  EXPECT_FALSE(params.GetFloatValue(ParamID::PID_5WinAICorrectRate)) << "\",\" is no decimal point";
  EXPECT_FALSE(params.GetIntValue(ParamID::PID_LoseAICorrectRate));
  EXPECT_EQ(log.Count(LogLevel::Error, "[Vaskel] ParamService: the value \"fast\" of key \"parameter 3\""), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Vaskel] ParamService: parameter 4 has no row"), 1);
}

TEST_F(LookupServicesTest, KeyLookupsTakeTheFirstRowAndSurviveBadValues) {
  // Gold is written with id 7 first and id 3 second, yet id 3 is found with its 90: the table's
  // own order decides, not the order of the text lines.
  MakeTable<GMInitInfo>(
      "\t7\t\tGold\t250\n"
      "\t3\t\tGold\t90\n"
      "\t4\t\tDiamond\tlots\n");
  auto& init = GMInitManager::Instance();
  ASSERT_NE(init.FindInitInfo("Gold"), nullptr);
  EXPECT_EQ(init.FindInitInfo("Gold")->Id(), 3) << "the row earlier in the table wins";
  EXPECT_EQ(init.FindDefaultGold(), 90);
  LogCapture log;
  EXPECT_EQ(init.FindDefaultDiamond(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Vaskel] GMInitManager: the value \"lots\" of key \"Diamond\""), 1);
}

TEST_F(LookupServicesTest, BeforeTheTablesAreLoadedNothingCrashes) {
  LogCapture log;
  EXPECT_FALSE(ParamService::Instance().GetFloatValue(ParamID::PID_FirstAICorrectRate));
  EXPECT_EQ(log.Count(LogLevel::Error, "[Vaskel] ParamService: parameter 3 asked for before ParamInfo is loaded"), 1);
  EXPECT_EQ(GMInitManager::Instance().FindDefaultHeroId(), 0);
  EXPECT_EQ(DictionaryService::Instance().GetString("Locked"), "0");
  EXPECT_EQ(CommonInfoService::Instance().FindStatisticsInfo(1000, 0), nullptr);
  // Goes further than unloaded tables: no table object is registered at all, and the key lookup
  // must still give its default.
  GameEntryBase::SetDataTable(nullptr);
  EXPECT_EQ(GMInitManager::Instance().GetString("Gold"), "0");
}

}  // namespace
}  // namespace Vaskel::test
