#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/stack_game.h"
#include "data/param_service.h"
#include <cmath>
#include <optional>
#include "engine/random.h"
#include "framework/setting.h"
#include "harness/game_harness.h"
#include "harness/log_capture.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"

namespace Vaskel {
namespace {

// The whole game booted to the replay procedure, so the service reads the real tables,
// parameters and setting store.
class GameServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200));
  }
  GameService& Service() { return GameService::Instance(); }
  vk::fw::SettingComponent& Setting() { return *GameEntry::Setting(); }
  int AnalyticsLines(const test::LogCapture& log, const std::string& id) {
    return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [&](const auto& l) {
      return l.second.find(id + "-") != std::string::npos;
    }));
  }
  test::GameHarness game;
};

TEST(GameServiceResult, ArithmeticAndRounding) {
  struct Case {
    float standard;
    int rank, playerLevel;
    float accuracy;
    int exp, reward;
  };
  const Case cases[] = {
      {0.87f, 1, 3, 87.0f, 13, 87},  // ⌊15 × 0.87⌋ = 13
      {0.87f, 2, 3, 87.0f, 13, 43},  // other places earn half
      {0.87f, 0, 3, 87.0f, 13, 87},  // place 0 pays as a win
      {0.5f, 1, 0, 50.0f, 2, 50},    // level 0 uses the factor 5 ...
      {0.5f, 1, 1, 50.0f, 2, 50},    // ... like level 1
      {0.00125f, 1, 1, 0.12f, 0, 0},  // half to even at two decimals: down to 0.12
      {0.00375f, 1, 1, 0.38f, 0, 0},  // and up to 0.38
      {1.4f, 1, 2, 100.0f, 10, 100},  // clamped to 1
      {-0.3f, 2, 2, 0.0f, 0, 0},      // clamped to 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.standard << " place " << c.rank << " level " << c.playerLevel);
    GameResult r = GameService::ComputeResult(c.standard, c.rank, c.playerLevel);
    EXPECT_FLOAT_EQ(r.accuracy, c.accuracy);
    EXPECT_EQ(r.exp, c.exp);
    EXPECT_EQ(r.reward, c.reward);
  }
}

TEST(GameServiceSequence, PartialShuffleGivesDistinctIndexes) {
  vk::engine::Random::Seed(3);
  for (auto [total, count] : {std::pair{10, 4}, {4, 4}, {1, 1}, {5, 0}}) {
    auto seq = GameService::GetRandomSequence(total, count);
    ASSERT_EQ(static_cast<int>(seq.size()), count);
    std::set<int> seen(seq.begin(), seq.end());
    EXPECT_EQ(static_cast<int>(seen.size()), count) << "repeated index";
    for (int i : seq) EXPECT_TRUE(i >= 0 && i < total);
  }
  // Asking more than there are never reads past the pool.
  EXPECT_EQ(GameService::GetRandomSequence(2, 4).size(), 2u);
}

TEST_F(GameServiceTest, FirstRunStoresLevelOneAndCountsPassedLevels) {
  Service().GameLevel.clear();
  Service().InitLevelData();
  for (int m = 1; m <= 4; ++m) {
    EXPECT_EQ(Service().GetGameLevel(static_cast<GameMode>(m)), 1);
    EXPECT_EQ(Setting().GetInt("GameModeLevel" + std::to_string(m)), 1);
  }
  test::LogCapture log;
  Service().SetGameLevel(GameMode::MatchMode, 2);  // sum of levels ≥ 2 is 2: nothing
  EXPECT_EQ(AnalyticsLines(log, "level_past_03"), 0);
  Service().SetGameLevel(GameMode::MatchMode, 3);  // 3
  EXPECT_EQ(AnalyticsLines(log, "level_past_03"), 1);
  Service().SetGameLevel(GameMode::PursuiMode, 7);  // 3 + 7 = 10
  EXPECT_EQ(AnalyticsLines(log, "level_past_10"), 1);
  Service().SetGameLevel(GameMode::StackMode, 10);  // 20
  EXPECT_EQ(AnalyticsLines(log, "level_past_20"), 1);
  EXPECT_EQ(Setting().GetInt("GameModeLevel4"), 10);
}

TEST_F(GameServiceTest, StartGameRanksPlayerAndNamedRobots) {
  for (auto [mode, robots] : {std::pair{GameMode::MatchMode, 4}, {GameMode::PursuiMode, 1}}) {
    Service().GameMode = mode;
    Service().StartGame();
    ASSERT_EQ(static_cast<int>(Service().RankDataList.size()), 1 + robots);
    EXPECT_EQ(Service().RankDataList[0].PlayerId, 1);
    std::set<std::string> names;
    for (int i = 1; i <= robots; ++i) {
      EXPECT_EQ(Service().RankDataList[i].PlayerId, i + 1);
      EXPECT_FALSE(Service().RankDataList[i].Name.empty());
      names.insert(Service().RankDataList[i].Name);
    }
    EXPECT_EQ(static_cast<int>(names.size()), robots) << "robot names repeat";
  }
}

TEST_F(GameServiceTest, PlacesAreHandedOutOnceInFinishingOrder) {
  Service().GameMode = GameMode::MatchMode;
  Service().StartGame();
  Service().GameChangeScore(3, 10, 5.0f, 10, 10, 2);  // robot 3 reports its last step
  Service().GameChangeScore(3, 10, 5.0f, 10, 10, 2);  // again: keeps place 1
  Service().GameChangeScore(1, 10, 4.0f, 9, 10, 1);
  Service().RunnerFinished(2);
  Service().RunnerFinished(3);
  EXPECT_EQ(Service().FindRankData(3)->Rank, 1);
  EXPECT_EQ(Service().FindRankData(2)->Rank, 2);
  EXPECT_EQ(Service().FindRankData(1)->Rank, 0);
  EXPECT_EQ(Service().RankDataList.front().PlayerId, 3) << "farthest first";
  EXPECT_FLOAT_EQ(Service().RankDataList.front().distance, 5000.0f);
  // The loss place follows the robots already home, not the player's reports.
  EXPECT_EQ(Service().PlaceForOutcome(GameState::CompleteFail), 3);
  EXPECT_EQ(Service().PlaceForOutcome(GameState::CompleteSuccess), 1);
  Service().GameMode = GameMode::PursuiMode;
  EXPECT_EQ(Service().PlaceForOutcome(GameState::CompleteFail), 2);
}

TEST_F(GameServiceTest, LossPlaceCountsOnlyRobotsThatArrivedBeforeThePlayer) {
  Service().GameMode = GameMode::MatchMode;
  Service().StartGame();
  // Robot 4 reports its last step while still walking there; robot 2 is home.
  Service().GameChangeScore(4, 10, 5.0f, 10, 10, 3);
  Service().RunnerFinished(2);
  Service().RunnerFinished(1);  // the player arrives, the race ends
  // Robots 4 and 5 arrive while the end event is still queued.
  Service().RunnerFinished(4);
  Service().RunnerFinished(5);
  EXPECT_EQ(Service().PlaceForOutcome(GameState::CompleteFail), 2);
  ASSERT_TRUE(Service().SettleRace(GameState::CompleteFail, 0.8f));
  EXPECT_EQ(Service().LastResult().place, 2);

  // A restart forgets who arrived.
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
  game.Step(2);
  EXPECT_EQ(Service().FinishedRobotCount(), 0);
}

TEST_F(GameServiceTest, RaceSettlesOnceAndKeepsTheWinStreak) {
  Service().GameMode = GameMode::MatchMode;
  Service().StartGame();
  std::vector<GameResult> results;
  GameService::ResultListener = [&](const GameResult& r) { results.push_back(r); };
  Setting().SetInt(GameService::WinTimesKey, 2);

  // A loss after two robots came home, and a second end in the same level: one
  // settlement, at place 3.
  Service().RunnerFinished(2);
  Service().RunnerFinished(4);
  EXPECT_TRUE(Service().SettleRace(GameState::CompleteFail, 0.5f));
  EXPECT_FALSE(Service().SettleRace(GameState::CompleteFail, 0.5f));
  EXPECT_FALSE(Service().CalcGameEnd(0.5f, 1));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].place, 3);
  EXPECT_EQ(Setting().GetInt(GameService::WinTimesKey), 0);

  // A restart clears places and the settled flag; a win settles 5 seconds later.
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
  game.Step(2);
  EXPECT_EQ(Service().FindRankData(2)->Rank, 0);
  EXPECT_FALSE(Service().Settled());
  EXPECT_TRUE(Service().SettleRace(GameState::CompleteSuccess, 1.0f));
  EXPECT_FALSE(Service().SettleRace(GameState::CompleteFail, 1.0f)) << "a catch after the finish";
  game.Step(60 * 4);
  EXPECT_EQ(results.size(), 1u) << "settled before the victory camera had its 5 seconds";
  game.Step(60 * 2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].place, 1);
  EXPECT_EQ(Setting().GetInt(GameService::WinTimesKey), 1);
  GameService::ResultListener = nullptr;
}

TEST_F(GameServiceTest, RobotAccuracyFollowsLevelThenStreak) {
  auto& s = Service();
  // lost: the last battle settled was not won; nullopt: no battle settled yet.
  auto rateFor = [&](GameMode mode, int level, int wins, std::optional<bool> lost = false) {
    s.GameLevel[mode] = level;
    Setting().SetInt(GameService::WinTimesKey, wins);
    if (lost)
      Setting().SetBool(GameService::LastLostKey, *lost);
    else
      Setting().RemoveSetting(GameService::LastLostKey);
    s.ResetData();
    s.GetAiIsCorrect(mode);
    return s.CurLevelRate();
  };
  auto& params = ParamService::Instance();
  float first = *params.GetFloatValue(ParamID::PID_FirstAICorrectRate);
  float lose = *params.GetFloatValue(ParamID::PID_LoseAICorrectRate);
  float five = *params.GetFloatValue(ParamID::PID_5WinAICorrectRate);
  float pursuitFive = *params.GetFloatValue(ParamID::PID_Pursui5WinAICorrectRate);
  ASSERT_NE(five, pursuitFive) << "the table would not tell the rows apart";
  auto bands = *params.GetAICorrectRates();

  struct Case {
    const char* why;
    GameMode mode;
    int level, wins;
    std::optional<bool> lost;
    float rate;
  };
  const Case cases[] = {
      {"a new player's first level", GameMode::MatchMode, 1, 0, std::nullopt, first},
      {"level 1 wins over a streak", GameMode::MatchMode, 1, 3, false, first},
      {"level 1 after a loss", GameMode::MatchMode, 1, 0, true, lose},
      {"hit-brick level 1 after a loss", GameMode::HitBrickMode, 1, 0, true, lose},
      {"hit-brick's first level", GameMode::HitBrickMode, 1, 0, std::nullopt, first},
      {"no level-1 rule in the pursuit", GameMode::PursuiMode, 1, 0, std::nullopt, lose},
      {"a later level after a loss", GameMode::StackMode, 6, 0, true, lose},
      {"five wins in the match", GameMode::MatchMode, 4, 5, false, five},
      {"five wins in the stack", GameMode::StackMode, 4, 9, false, five},
      {"the pursuit's own rate after five wins", GameMode::PursuiMode, 4, 5, false, pursuitFive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FLOAT_EQ(rateFor(c.mode, c.level, c.wins, c.lost), c.rate);
  }
  // The settled place keeps both the streak and whether the last battle was lost.
  s.SetGameWinTimes(3);
  EXPECT_TRUE(s.LastBattleLost());
  EXPECT_EQ(s.GetGameWinTimes(), 0);
  s.SetGameWinTimes(1);
  EXPECT_FALSE(s.LastBattleLost());
  EXPECT_EQ(s.GetGameWinTimes(), 1);
  for (int i = 0; i < 20; ++i) {
    float r = rateFor(GameMode::PursuiMode, 3, 2);
    EXPECT_GE(r, std::round(bands[1].low * 100) / 100 - 1e-6f);
    EXPECT_LE(r, std::round(bands[1].high * 100) / 100 + 1e-6f);
  }
  // An empty band gives its bound, and a chosen 0 stays chosen for the battle.
  s.mMinAaccuracyRateArr = {0, 0, 0, 0};
  s.mMaxAaccuracyRateArr = {0, 0, 0, 0};
  EXPECT_FLOAT_EQ(rateFor(GameMode::StackMode, 3, 2), 0.0f);
  EXPECT_TRUE(s.mRateChosen);
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(s.GetAiIsCorrect(GameMode::StackMode));
  s.mMinAaccuracyRateArr.clear();
  s.mMaxAaccuracyRateArr.clear();
}

TEST_F(GameServiceTest, SkinsNeverRepeatNorTakeThePlayersHero) {
  auto* user = PlayerService::Instance().UserData();
  ASSERT_NE(user, nullptr);
  for (int seed = 0; seed < 5; ++seed) {
    vk::engine::Random::Seed(seed);
    Service().ResetData();
    std::set<int> worn{user->mCurHeroId};
    for (int i = 0; i < 8; ++i) {
      int hero = Service().RangeSkin();
      EXPECT_TRUE(hero >= 1 && hero <= 9);
      EXPECT_TRUE(worn.insert(hero).second) << "hero " << hero << " worn twice";
    }
  }
}

// The base's letter check as the stack mode uses it, on the game's clock: the keyboard
// and play come with "GO", 3.1 seconds after the reset.
TEST_F(GameServiceTest, LettersCountFromGoOn) {
  StackGame stack;
  stack.CubeWords = {{0, "a"}, {1, "b"}, {2, "，"}, {3, "c"}, {4, "d"}};
  auto words = stack.CubeWords;
  stack.ResetData();
  stack.CubeWords = words;  // the reset empties them; the cubes would refill them
  game.Step(static_cast<int>(3.0 * 60));
  stack.InputWord("a");
  EXPECT_EQ(stack.playerMoveIndex, 0) << "a key before GO counted";
  game.Step(static_cast<int>(0.2 * 60));
  stack.InputWord("A");  // on GO; case does not matter
  EXPECT_EQ(stack.playerMoveIndex, 1);
  EXPECT_EQ(stack.CorrectPressCount, 1);
  // Wrong then right: moves on, no credit; the comma after "b" is skipped.
  stack.InputWord("x");
  stack.InputWord("b");
  EXPECT_EQ(stack.playerMoveIndex, 3);
  EXPECT_EQ(stack.CorrectPressCount, 1);
  EXPECT_EQ(stack.TotalPressCount, -1);
  stack.InputWord("c");
  EXPECT_EQ(stack.CorrectPressCount, 2) << "the letter after a wrong one counts again";
  stack.Shutdown();
}

TEST_F(GameServiceTest, LevelTextGivesWordsAndLastIndex) {
  StackGame stack;
  stack.contentSpell = "ni|hao";
  stack.GameBase::InitLevelData();
  EXPECT_EQ(stack.wordList, (std::vector<std::string>{"ni", "hao"}));
  EXPECT_EQ(stack.MaxMoveIndex, 4);
}

}  // namespace
}  // namespace Vaskel

namespace Vaskel {
namespace {

// StartGame with a mode enters the battle; BackToMain leaves it for the home screen
// (flag true, or no flag from the debug exit button) or the replay procedure (false).
TEST(ProcedureBattleFlow, EntersOnStartGameAndLeavesByTheFlag) {
  struct Case {
    std::optional<bool> flag;
    const char* next;
  };
  const Case cases[] = {{true, "ProcedureMain"}, {false, "ProcedureOnceAgain"}, {std::nullopt, "ProcedureMain"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    test::GameHarness game;
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200));
    GameService::Instance().GameMode = GameMode::PursuiMode;
    GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(2)));
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureBattle", 10));
    game.Step(5);
    EXPECT_EQ(GameService::Instance().RankDataList.size(), 2u) << "pursuit: the player and one robot";
    auto* pursuit = GameService::Instance().CurrentGame();
    ASSERT_NE(pursuit, nullptr);
    EXPECT_EQ(pursuit->GameMode(), GameMode::PursuiMode);
    game.Step(static_cast<int>(4.2 * 60));
    EXPECT_TRUE(pursuit->PlayStarted());
    EXPECT_EQ(GameService::Instance().gameState, GameState::Resume);
    GameStateChangeEventArgs back(GameState::BackToMain);
    if (c.flag) back.UserData = *c.flag;
    GameEntry::Event()->Fire(nullptr, std::move(back));
    game.Step(3);
    const auto& history = game.ProcedureHistory();
    auto battle = std::find(history.begin(), history.end(), "ProcedureBattle");
    ASSERT_NE(battle, history.end());
    ASSERT_NE(battle + 1, history.end());
    EXPECT_EQ(*(battle + 1), c.next);
  }
}

}  // namespace
}  // namespace Vaskel
