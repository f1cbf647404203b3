#include <cmath>

#include "battle/stack_game.h"
#include "game/block_battle_fixture.h"

namespace Vaskel::test {
namespace {

constexpr int kSecond = 60;

class StackTest : public BlockBattleTest {
 protected:
  void StartVerse(const std::string& text, const std::string& spell, std::optional<float> robots = 0.0f) {
    UseLevel<GMLevelInfo4>(GameMode::StackMode, text, spell);
    ASSERT_NO_FATAL_FAILURE(Start(GameMode::StackMode, robots));
  }
  StackGame* Stack() const { return static_cast<StackGame*>(Game()); }
  vk::engine::SceneObject* Water() const {
    auto* ground = Stack()->Ground();
    return ground ? ground->Water() : nullptr;
  }
  float WaterY() const { return Water()->GetTransform().Position().y; }
  void Type(const std::string& letters, int gap = 30) {
    for (char c : letters) {
      GameEntry::Event()->Fire(nullptr, NewStackGameEventArgs(NewStackGameType::InputWord,
                                                              vk::engine::UserData(std::string(1, c))));
      Step(gap);
    }
  }
};

TEST_F(StackTest, AVerseEndingInAMarkIsWonOnItsLastLetterAndLaterKeysChangeNothing) {
  StartVerse("我爱你。", "wo|ai|ni。");
  EXPECT_EQ(Stack()->MaxMoveIndex, 6);
  ASSERT_EQ(Cubes(1).size(), 7u);
  ASSERT_EQ(Cubes(2).size(), 7u);
  // Blocks stack straight up from the road's start, half a unit above it.
  auto* runner = Runner(1);
  const auto start = runner->CachedTransform().Position();
  EXPECT_NEAR(Cubes(1)[3]->CachedTransform().Position().y, start.y + 0.5f + 3, 1e-4);
  EXPECT_NEAR(Cubes(1)[3]->CachedTransform().Position().x, start.x, 1e-4);
  EXPECT_EQ(Game()->mArrivalEntitys.size(), 21u) << "the finish height's markers";

  Type("x");  // wrong first: red, no credit for this letter
  Type("woaini");
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 5 * kSecond));
  EXPECT_EQ(Count(GameState::CompleteSuccess), 1);
  EXPECT_EQ(ends[0].mRank, 1);
  EXPECT_FLOAT_EQ(ends[0].mAccuracy, 5.0f / 6.0f);
  EXPECT_GE(runner->CachedTransform().Position().y, start.y + 6);
  ASSERT_GE(verse.size(), 7u);
  EXPECT_FALSE(verse[0].WordResult);
  EXPECT_EQ(verse[0].CubeIndex, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(verse[i + 1].WordResult);
    EXPECT_EQ(verse[i + 1].CubeIndex, i);
  }
  EXPECT_EQ(keyboardHidden, 1);

  // Keys typed while the settlement waits read nothing past the verse and pay nothing.
  const size_t colours = verse.size();
  Type("woaini", 2);
  Step(kSecond);
  EXPECT_EQ(verse.size(), colours);
  EXPECT_EQ(ends.size(), 1u);
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 5 * kSecond));
  EXPECT_EQ(results[0].place, 1);
  EXPECT_LE(results[0].accuracy, 100.0f);
}

TEST_F(StackTest, MarksInARowAreAllSkipped) {
  StartVerse("我，。爱你。", "wo，|。ai|ni。");
  EXPECT_EQ(Stack()->MaxMoveIndex, 8);
  Type("woaini");
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 5 * kSecond));
  EXPECT_EQ(ends[0].mRank, 1);
  EXPECT_FLOAT_EQ(ends[0].mAccuracy, 1.0f);
  for (const auto& v : verse) EXPECT_TRUE(v.WordResult) << "cube " << v.CubeIndex;
}

TEST_F(StackTest, WaterWaitsFiveSecondsRisesThreeAndWaitsOnlyOnceItHasArrived) {
  StartVerse("我爱你。", "wo|ai|ni。");
  const float rest = WaterY();
  Step(49 * kSecond / 10);
  EXPECT_FLOAT_EQ(WaterY(), rest) << "still during the first five seconds";
  Step(3 * kSecond / 10);
  EXPECT_GT(WaterY(), rest) << "rising after five seconds";
  EXPECT_NEAR(Stack()->mWarterTargetPos.y, rest + 3, 1e-4);
  // No wait is armed while the water is still more than a tenth from its target.
  ASSERT_TRUE(StepUntil([&] { return std::fabs(WaterY() - (rest + 3)) < 0.1f; }, 20 * kSecond));
  int before = 0;
  for (; std::fabs(WaterY() - (rest + 3)) >= 0.1f; ++before) Step();
  EXPECT_EQ(before, 0);
  Step();
  EXPECT_TRUE(Stack()->WaterTimerRunning());
  EXPECT_NEAR(Stack()->mWarterTargetPos.y, rest + 3, 1e-4) << "the next rise waits five seconds";
}

TEST_F(StackTest, AnIdlePlayerDrownsOnceAndIsPaidNothing) {
  StartVerse("我爱你。", "wo|ai|ni。");
  const float feet = Runner(1)->CachedTransform().Position().y;
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 40 * kSecond));
  EXPECT_GE(WaterY(), feet + StackGame::DrownDepth);
  EXPECT_EQ(Count(GameState::CompleteFail), 1);
  EXPECT_EQ(ends[0].mRank, 2);
  EXPECT_FLOAT_EQ(ends[0].mAccuracy, 0.0f);
  EXPECT_FALSE(Stack()->WaterTimerRunning());
  const float drownedAt = WaterY();
  Step(10 * kSecond);
  EXPECT_EQ(ends.size(), 1u) << "one ending only";
  EXPECT_FLOAT_EQ(WaterY(), drownedAt) << "the water stops with the battle";
  EXPECT_EQ(keyboardHidden, 1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].place, 2);
  EXPECT_EQ(results[0].reward, 0);
}

// A robot that never climbs (the after-a-loss rate) goes under at the first rise; that
// alone wins nothing: the child wins only by finishing their own tower.
TEST_F(StackTest, ADrownedRobotDropsOutAndTheChildStillHasToFinish) {
  struct Case {
    const char* before;  // typed before the robot drowns
    bool finish;         // the rest of the verse typed once it has
    int place;
    float accuracy;
  };
  const Case cases[] = {
      {"", false, 2, 0.0f},         // typed nothing
      {"c", false, 2, 1.0f},        // one letter, then waiting
      {"chuq", false, 2, 0.75f},    // three right of the four letters due so far
      {"chuq", true, 1, 21.0f / 22.0f},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + (c.finish ? " then the rest" : " then nothing"));
    if (first)
      StartVerse("床前明月光，", "chuang|qian|ming|yue|guang，");
    else
      ASSERT_NO_FATAL_FAILURE(Again<GMLevelInfo4>(GameMode::StackMode, "床前明月光，", "chuang|qian|ming|yue|guang，"));
    first = false;
    ends.clear();
    results.clear();
    Type(c.before);
    // A child on no block goes under in the same frame as the robot and loses.
    ASSERT_TRUE(StepUntil([&] { return !Stack()->RoadInPlay(2) || !ends.empty(); }, 40 * kSecond));
    if (*c.before) {
      EXPECT_FALSE(Stack()->RoadInPlay(2));
      EXPECT_TRUE(ends.empty()) << "the robot's drowning decided the battle";
    }
    const int robotBlocks = Runner(2)->cubeIndex;
    if (c.finish) {
      // The letters still due, "chuq" having left "ang" of chuang.
      Type("angqianmingyueguang");
    }
    ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 60 * kSecond));
    EXPECT_EQ(ends[0].mRank, c.place);
    EXPECT_EQ(Count(GameState::CompleteSuccess), c.place == 1 ? 1 : 0);
    EXPECT_FLOAT_EQ(ends[0].mAccuracy, c.accuracy);
    EXPECT_EQ(Runner(2)->cubeIndex, robotBlocks) << "a drowned robot climbed on";
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 6 * kSecond));
    EXPECT_EQ(results[0].place, c.place);
    states.clear();
  }
}

TEST_F(StackTest, DrowningWhileABlockRisesUnderTheRunnerStillLoses) {
  StartVerse("我爱你。", "wo|ai|ni。");
  auto* runner = Runner(1);
  Type("w", 2);
  ASSERT_TRUE(StepUntil([&] { return runner->IsMoving(); }, 10));
  // The surface stands just over the drowning depth above the climbing runner.
  auto& water = Water()->GetTransform();
  auto pos = water.Position();
  pos.y = runner->CachedTransform().Position().y + StackGame::DrownDepth + 0.05f;
  water.SetPosition(pos);
  Stack()->mWarterTargetPos = pos + vk::engine::Vec3{0, 1, 0};
  Step(2);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].mRank, 2);
  EXPECT_EQ(Count(GameState::CompleteFail), 1);
}

TEST_F(StackTest, AgainForgetsTheOldRiseAndKeysBeforeGoAreIgnored) {
  StartVerse("我爱你。", "wo|ai|ni。");
  const float rest = WaterY();
  Step(2 * kSecond);
  ASSERT_TRUE(Stack()->WaterTimerRunning());
  auto& service = GameService::Instance();
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
  ASSERT_TRUE(StepUntil([&] { return service.gameState == GameState::Pause; }, 60));
  EXPECT_FALSE(Stack()->WaterTimerRunning());
  // "1" shows at 2.1 seconds and play begins with "GO" at 3.1: a key in between is no answer.
  ASSERT_TRUE(StepUntil([&] { return Game()->countDownIdx == GameBase::CountDownSteps - 1; }, 5 * kSecond));
  const size_t colours = verse.size();
  Type("w", 2);
  EXPECT_EQ(verse.size(), colours);
  ASSERT_TRUE(StepUntil([&] { return service.gameState == GameState::Resume; }, 2 * kSecond));
  // The old timer, armed 2 seconds into the last play, would have fired by now.
  Step(45 * kSecond / 10);
  EXPECT_FLOAT_EQ(WaterY(), rest);
  EXPECT_EQ(Game()->playerMoveIndex, 0);
}

}  // namespace
}  // namespace Vaskel::test
