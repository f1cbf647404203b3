#include <gtest/gtest.h>

#include <string>

#include "engine/ui_slider.h"
#include "harness/game_harness.h"
#include "harness/growth_screen.h"
#include "profile/player_service.h"

namespace Vaskel::test {
namespace {

HarnessOptions InDir(const TempDir& data) {
  HarnessOptions options;
  options.dataDir = data.Str();
  return options;
}

// The whole game, headless on its fixed-seed virtual clock, played by taps and held
// presses on the growth screen only; what it stored is read back by a second run.
TEST(GrowthPlay, ANewChildTrainsToPrimarySchoolEarnsGoldInTheSceneAndKeepsItAllAfterARestart) {
  TempDir data;
  int64_t goldAfterRun = 0;
  {
    GameHarness game(InDir(data));
    GrowthScreen screen(game);
    ASSERT_TRUE(screen.ReachHome());
    ASSERT_TRUE(screen.Open());
    auto& p = GrowthScreen::Profile();
    EXPECT_EQ(p.mGrowStage, GrowStage::Kindergarten);
    EXPECT_EQ(screen.Text("StageName_Text"), "幼儿园");
    EXPECT_EQ(screen.Text("StageExp_Text"), "0%");
    EXPECT_TRUE(screen.SceneShows("Childern"));

    // Holding the milk bottle for a little over three seconds feeds five times, and
    // once more as the finger lifts.
    ASSERT_TRUE(game.Press(screen.Path("OperationLayer/Button1")));
    game.Step(190);
    game.Release();
    game.Step();
    EXPECT_EQ(p.mLearningPoint, 6);
    EXPECT_EQ(p.mNurseLevel, 7);
    game.Step(120);
    EXPECT_EQ(screen.Text("StageExp_Text"), "60%");

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(screen.Tap("OperationLayer/Button2"));
    EXPECT_EQ(p.mLearningPoint, 9);
    EXPECT_EQ(p.mGrowStage, GrowStage::Kindergarten);
    // The new room sends the child to the place it was not heading for: from the toy
    // corner to the desk, from the bed to the toy corner.
    ASSERT_NE(screen.Scene(), nullptr);
    const bool wasAtToys = screen.Scene()->mTargetBehaviour() == TargetBehaviour::PlayToy;
    ASSERT_TRUE(screen.Tap("OperationLayer/Button2"));
    EXPECT_EQ(p.mGrowStage, GrowStage::PrimarySchool);
    EXPECT_EQ(p.mLearningPoint, 0);
    EXPECT_EQ(p.mFeedingLevel, 5);
    EXPECT_TRUE(screen.Shown(screen.Path("m_Mask")));
    const int64_t goldAtStageUp = p.mGold;

    // The scene moves to the school room and the schoolchild sets off at once.
    ASSERT_TRUE(screen.WaitFor([&] { return screen.SceneShows("SmallSchool"); }, 10));
    EXPECT_FALSE(screen.SceneShows("Childern"));
    ASSERT_TRUE(screen.WaitFor([&] { return screen.Text("StageName_Text") == "小学"; }, 200));
    game.Step(48);  // the flash: 0.4 s in, 0.4 s out
    EXPECT_FALSE(screen.Shown(screen.Path("m_Mask")));
    EXPECT_TRUE(screen.Shown(screen.Path("OperationLayer/StartGame")));
    EXPECT_FALSE(screen.Shown(screen.Path("OperationLayer/Button1")));
    auto* scene = screen.Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsCanMove);
    EXPECT_EQ(scene->mTargetBehaviour(), wasAtToys ? TargetBehaviour::Study : TargetBehaviour::PlayToy);

    // Arriving in primary school pays 50 at the desk, 30 at the toy corner.
    ASSERT_TRUE(screen.WaitFor([&] { return !scene->IsCanMove; }, 60 * 20));
    game.Step(2);
    EXPECT_EQ(p.mGold - goldAtStageUp, wasAtToys ? 50 : 30);
    EXPECT_EQ(screen.Text("mText_CurrencyNum"), std::to_string(p.mDiamond));
    goldAfterRun = p.mGold;
    ASSERT_TRUE(game.Shutdown());
  }
  GameHarness again(InDir(data));
  GrowthScreen screen(again);
  ASSERT_TRUE(screen.ReachHome());
  auto& p = GrowthScreen::Profile();
  EXPECT_EQ(p.mGrowStage, GrowStage::PrimarySchool);
  EXPECT_EQ(p.mLearningPoint, 0);
  EXPECT_EQ(p.mNurseLevel, 7);
  EXPECT_EQ(p.mFeedingLevel, 5);
  EXPECT_EQ(p.mGold, goldAfterRun);
  ASSERT_TRUE(screen.Open());
  EXPECT_EQ(screen.Text("StageName_Text"), "小学");
  EXPECT_EQ(screen.Text("StageExp_Text"), "0%");
  EXPECT_TRUE(screen.SceneShows("SmallSchool"));
  EXPECT_TRUE(screen.Shown(screen.Path("OperationLayer/Button3")));
}

TEST(GrowthPlay, APaidTrainingAtLevelFortyNineWithExactlyItsCostLeavesNothingAndTheNextTapTakesNothing) {
  TempDir data;
  {
    // A child who has come this far: primary school, intelligence 49, and 606 in hand
    // (the cost of level 49).
    GameHarness game(InDir(data));
    GrowthScreen screen(game);
    ASSERT_TRUE(screen.ReachHome());
    auto& p = GrowthScreen::Profile();
    p.mGrowStage = GrowStage::PrimarySchool;
    p.mIntelligenceLevel = 49;
    p.mGold = 606;
    p.mDiamond = 606;
    ASSERT_TRUE(PlayerService::Instance().SaveUserData());
    ASSERT_TRUE(game.Shutdown());
  }
  {
    GameHarness game(InDir(data));
    GrowthScreen screen(game);
    ASSERT_TRUE(screen.ReachHome());
    ASSERT_TRUE(screen.Open());
    auto& p = GrowthScreen::Profile();
    EXPECT_EQ(screen.Text("T3"), "LV.49");
    ASSERT_TRUE(screen.Tap("OperationLayer/Button3"));
    EXPECT_EQ(p.mGold, 0);
    EXPECT_EQ(p.mDiamond, 0);
    EXPECT_EQ(screen.Text("T3"), "LV.50");
    EXPECT_EQ(p.mLearningPoint, 1);
    game.Step(30);
    p.mGold = 1000;  // even with money, level 50 is the end
    p.mDiamond = 1000;
    ASSERT_TRUE(screen.Tap("OperationLayer/Button3"));
    EXPECT_EQ(p.mDiamond, 1000);
    EXPECT_EQ(p.mIntelligenceLevel, 50);
    EXPECT_EQ(p.mLearningPoint, 1);
    ASSERT_TRUE(PlayerService::Instance().SaveUserData());
    ASSERT_TRUE(game.Shutdown());
  }
  GameHarness again(InDir(data));
  GrowthScreen screen(again);
  ASSERT_TRUE(screen.ReachHome());
  EXPECT_EQ(GrowthScreen::Profile().mIntelligenceLevel, 50);
  EXPECT_EQ(GrowthScreen::Profile().mGold, 1000);
  EXPECT_EQ(GrowthScreen::Profile().mLearningPoint, 1);
}

}  // namespace
}  // namespace Vaskel::test
