#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/game_service.h"
#include "engine/scene_object.h"
#include "engine/ui_slider.h"
#include "framework/setting.h"
#include "framework/sound.h"
#include "harness/game_harness.h"
#include "harness/growth_screen.h"
#include "harness/log_capture.h"
#include "ui/growth/grow_stage_change_event_args.h"
#include "ui/growth/long_click_button.h"
#include "ui/growth/scene_gold_purse.h"
#include "ui/hint_form.h"

namespace Vaskel::test {
namespace {

constexpr int kHoldFrames = 36;  // 0.6 s: one repeat of a held button

struct GrowthGame : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(screen.ReachHome());
    stages = GameEntry::Event()->Subscribe<GrowStageChangeEventArgs>(
        [this](const void*, const GrowStageChangeEventArgs& e) { stageEvents.push_back(e.stage); });
    sounds = GameEntry::Event()->Subscribe<vk::fw::PlaySoundSuccessEventArgs>(
        [this](const void*, const vk::fw::PlaySoundSuccessEventArgs& e) { played.push_back(e.soundAssetName); });
  }
  void TearDown() override {
    if (auto* events = GameEntry::Event()) {
      events->Unsubscribe(stages);
      events->Unsubscribe(sounds);
    }
  }
  void OpenAt(int stage, int points) {
    GrowthScreen::Profile().mGrowStage = static_cast<GrowStage>(stage);
    GrowthScreen::Profile().mLearningPoint = points;
    ASSERT_TRUE(screen.Open());
  }
  void GiveDiamonds(int amount) {
    GrowthScreen::Profile().mGold = amount;
    GrowthScreen::Profile().mDiamond = amount;
  }
  int Played(const std::string& sound) const {
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [&](const std::string& s) { return s.find(sound) != std::string::npos; }));
  }
  bool HintShows(const std::string& text) const {
    auto forms = UIExtension::GetUIForms(*GameEntry::UI(), UIFormId::HintForm);
    if (!forms) return false;
    for (auto* f : *forms)
      if (auto* hint = dynamic_cast<HintForm*>(f->Logic()); hint && hint->Data().hintStr == text) return true;
    return false;
  }
  float Bar() const {
    auto* o = screen.Form()->GetObject("StageExp_Slider");
    return o->GetComponent<vk::engine::Slider>()->Value();
  }

  GameHarness game;
  GrowthScreen screen{game};
  std::vector<int> stageEvents;
  std::vector<std::string> played;
  vk::fw::SubscriptionId stages{}, sounds{};
};

TEST_F(GrowthGame, OneTapPastTheRequirementMovesUpAStageFlashesAndSwapsTheTrainings) {
  OpenAt(1, 9);
  const int nurse = GrowthScreen::Profile().mNurseLevel;
  EXPECT_TRUE(screen.Shown(screen.Path("OperationLayer/Button1")));
  EXPECT_FALSE(screen.Shown(screen.Path("OperationLayer/StartGame")));
  ASSERT_TRUE(screen.Tap("OperationLayer/Button1"));
  EXPECT_EQ(GrowthScreen::Profile().mNurseLevel, nurse + 1);
  EXPECT_EQ(GrowthScreen::Profile().mGrowStage, GrowStage::PrimarySchool);
  EXPECT_EQ(GrowthScreen::Profile().mLearningPoint, 0);
  EXPECT_TRUE(screen.Shown(screen.Path("m_Mask")));
  EXPECT_EQ(stageEvents, std::vector<int>{2});
  for (const char* hidden : {"OperationLayer/Button1", "OperationLayer/Button2"})
    EXPECT_FALSE(screen.Shown(screen.Path(hidden))) << hidden;
  for (const char* shown : {"OperationLayer/Button3", "OperationLayer/Button4", "OperationLayer/Button5",
                            "OperationLayer/StartGame"})
    EXPECT_TRUE(screen.Shown(screen.Path(shown))) << shown;
  // The flash fades in and out over 0.8 s; the bar runs to the end and shows the new stage.
  game.Step(60);
  EXPECT_FALSE(screen.Shown(screen.Path("m_Mask")));
  EXPECT_EQ(screen.Text("StageName_Text"), "小学");
  EXPECT_FLOAT_EQ(Bar(), 0);
  EXPECT_EQ(screen.Text("StageExp_Text"), "0%");
  EXPECT_TRUE(screen.SceneShows("SmallSchool"));
  EXPECT_FALSE(screen.SceneShows("Childern"));
  EXPECT_EQ(screen.Scene()->AppliedStage(), 2);
}

TEST_F(GrowthGame, SeveralStagesAtOnceEndOnTheNewestStageAndTheLastStageWrapsWithoutRecursion) {
  // 10 + 20 points pass two stages; one more point is left in the third.
  OpenAt(1, 30);
  ASSERT_TRUE(screen.Tap("OperationLayer/Button2"));
  EXPECT_EQ(GrowthScreen::Profile().mGrowStage, GrowStage::MiddleSchool);
  EXPECT_EQ(GrowthScreen::Profile().mLearningPoint, 1);
  EXPECT_EQ(stageEvents, (std::vector<int>{2, 3}));
  game.Step(5);
  EXPECT_EQ(screen.Scene()->AppliedStage(), 3);
  EXPECT_TRUE(screen.SceneShows("MiddleSchool"));
  // The bar runs through the stages passed and stops at the new share: 1 of 30.
  ASSERT_TRUE(screen.WaitFor([&] { return !screen.Form()->IsProgressAnimating(); }, 400));
  EXPECT_EQ(screen.Text("StageName_Text"), "初中");
  EXPECT_NEAR(Bar(), 1.0f / 30, 1e-6);
  EXPECT_EQ(screen.Text("StageExp_Text"), "3%");

  // The last stage: a full bar empties again, the stage stays, with flash and event.
  stageEvents.clear();
  GrowthScreen::Profile().mGrowStage = GrowStage::University;
  GrowthScreen::Profile().mLearningPoint = 49;
  GiveDiamonds(10000);
  ASSERT_TRUE(screen.Tap("OperationLayer/Button4"));
  EXPECT_EQ(GrowthScreen::Profile().mGrowStage, GrowStage::University);
  EXPECT_EQ(GrowthScreen::Profile().mLearningPoint, 0);
  EXPECT_EQ(stageEvents, std::vector<int>{5});
  EXPECT_TRUE(screen.Shown(screen.Path("m_Mask")));
}

TEST_F(GrowthGame, PaidTrainingTakesItsCostStopsAtLevelFiftyAndRefusesWithoutDiamonds) {
  OpenAt(2, 0);
  GrowthScreen::Profile().mIntelligenceLevel = 49;
  GiveDiamonds(606);  // the cost of level 49 in the intelligence table
  ASSERT_TRUE(screen.Tap("OperationLayer/Button3"));
  EXPECT_EQ(GrowthScreen::Profile().mGold, 0);
  EXPECT_EQ(GrowthScreen::Profile().mDiamond, 0);
  EXPECT_EQ(GrowthScreen::Profile().mIntelligenceLevel, 50);
  EXPECT_EQ(GrowthScreen::Profile().mLearningPoint, 1);
  EXPECT_EQ(screen.Text("T3"), "LV.50");

  GiveDiamonds(5000);
  ASSERT_TRUE(screen.Tap("OperationLayer/Button3"));
  game.Step(2);
  EXPECT_TRUE(HintShows(GrowForm::MaxLevelHint));
  EXPECT_EQ(GrowthScreen::Profile().mDiamond, 5000);
  EXPECT_EQ(GrowthScreen::Profile().mIntelligenceLevel, 50);
  EXPECT_EQ(GrowthScreen::Profile().mLearningPoint, 1);

  // One diamond short of the energy cost at level 1 (the table's first row): nothing
  // changes. The gold alone would have been enough, but the screen speaks of diamonds.
  GrowthScreen::Profile().mGold = 100000;
  GrowthScreen::Profile().mDiamond = 19;
  const int energy = GrowthScreen::Profile().mEnergyLevel;
  ASSERT_TRUE(screen.Tap("OperationLayer/Button4"));
  game.Step(2);
  EXPECT_TRUE(HintShows(GrowForm::NotEnoughHint));
  EXPECT_EQ(GrowthScreen::Profile().mEnergyLevel, energy);
  EXPECT_EQ(GrowthScreen::Profile().mDiamond, 19);
  EXPECT_EQ(GrowthScreen::Profile().mLearningPoint, 1);
}

TEST_F(GrowthGame, HoldingTrainsEverySixTenthsOfASecondAndOnceMoreOnRelease) {
  OpenAt(1, 0);
  const int feeding = GrowthScreen::Profile().mFeedingLevel;
  ASSERT_TRUE(game.Press(screen.Path("OperationLayer/Button2")));
  game.Step(120);  // held for 2 s: steps at 0.6, 1.2 and 1.8 s
  EXPECT_EQ(GrowthScreen::Profile().mFeedingLevel, feeding + 3);
  auto* button = screen.Form()->Owner().FindChild("OperationLayer/Button2")->GetComponent<LongClickButton>();
  EXPECT_TRUE(button->isLongPress);
  game.Release();
  game.Step();
  EXPECT_EQ(GrowthScreen::Profile().mFeedingLevel, feeding + 4);
  EXPECT_EQ(GrowthScreen::Profile().mLearningPoint, 4);
  EXPECT_FALSE(button->isLongPress);
  game.Step(120);
  EXPECT_EQ(GrowthScreen::Profile().mFeedingLevel, feeding + 4);
}

TEST_F(GrowthGame, AHeldButtonStopsAtOnceWhenItHidesIsDisabledOrItsFormCloses) {
  // The stage-up on the second repeat hides the free buttons under the finger.
  OpenAt(1, 8);
  const int nurse = GrowthScreen::Profile().mNurseLevel;
  ASSERT_TRUE(game.Press(screen.Path("OperationLayer/Button1")));
  game.Step(kHoldFrames * 5);
  EXPECT_EQ(GrowthScreen::Profile().mNurseLevel, nurse + 2);
  EXPECT_EQ(GrowthScreen::Profile().mGrowStage, GrowStage::PrimarySchool);
  game.Release();
  game.Step();
  EXPECT_EQ(GrowthScreen::Profile().mNurseLevel, nurse + 2);

  // Made non-interactable while held.
  GiveDiamonds(100000);
  const int energy = GrowthScreen::Profile().mEnergyLevel;
  auto* button = screen.Form()->Owner().FindChild("OperationLayer/Button4")->GetComponent<LongClickButton>();
  ASSERT_TRUE(game.Press(screen.Path("OperationLayer/Button4")));
  game.Step(kHoldFrames + 2);
  EXPECT_EQ(GrowthScreen::Profile().mEnergyLevel, energy + 1);
  button->interactable = false;
  game.Step(kHoldFrames * 3);
  EXPECT_EQ(GrowthScreen::Profile().mEnergyLevel, energy + 1);
  EXPECT_FALSE(button->IsRepeating());
  game.Release();
  game.Step();
  EXPECT_EQ(GrowthScreen::Profile().mEnergyLevel, energy + 1);
  button->interactable = true;

  // The form closes under the finger (the way home).
  const int morality = GrowthScreen::Profile().mMoralityLevel;
  ASSERT_TRUE(game.Press(screen.Path("OperationLayer/Button5")));
  game.Step(kHoldFrames + 2);
  EXPECT_EQ(GrowthScreen::Profile().mMoralityLevel, morality + 1);
  screen.Form()->Close(true);
  game.Step(kHoldFrames * 3);
  game.Release();
  game.Step();
  EXPECT_EQ(GrowthScreen::Profile().mMoralityLevel, morality + 1);
}

TEST_F(GrowthGame, OpeningShowsTheStoredShareAtOnceWithoutAnimation) {
  OpenAt(4, 10);  // 10 of the high school's 40 points
  EXPECT_EQ(screen.Text("StageName_Text"), "高中");
  EXPECT_FLOAT_EQ(Bar(), 0.25f);
  EXPECT_EQ(screen.Text("StageExp_Text"), "25%");
  EXPECT_FALSE(screen.Form()->IsProgressAnimating());
  EXPECT_EQ(GrowForm::PointsNeeded(GMLearningPointInfo{}), 1);  // a row asking for nothing asks for one
}

TEST_F(GrowthGame, ATrainingAnimatesTheBarToTheNewShare) {
  OpenAt(2, 4);  // 4 of 20: the bar shows 0.2
  LogCapture log;
  GiveDiamonds(1000);
  ASSERT_TRUE(screen.Tap("OperationLayer/Button5"));
  EXPECT_TRUE(screen.Form()->IsProgressAnimating());
  EXPECT_LT(Bar(), 0.25f);
  // 0.05 more at 0.008 a frame: seven frames.
  game.Step(8);
  EXPECT_FALSE(screen.Form()->IsProgressAnimating());
  EXPECT_FLOAT_EQ(Bar(), 0.25f);
  EXPECT_EQ(screen.Text("StageExp_Text"), "25%");
  EXPECT_EQ(log.Count(vk::engine::LogLevel::Info, "[Vaskel] 到达目标进度"), 1);
}

TEST_F(GrowthGame, TheStartButtonStartsAMatchRaceAndTheSceneLeavesWithTheForm) {
  OpenAt(2, 0);
  const int sceneId = screen.Form()->SceneEntityID;
  ASSERT_TRUE(GameEntry::Entity()->HasEntity(sceneId));
  ASSERT_TRUE(screen.Tap("OperationLayer/StartGame"));
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureBattle", 60));
  EXPECT_EQ(GameService::Instance().GameMode, GameMode::MatchMode);
  EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::GrowForm));
  EXPECT_FALSE(GameEntry::Entity()->HasEntity(sceneId));
  // The race itself comes: its screen opens over the map.
  EXPECT_TRUE(screen.WaitFor([] { return UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::GameForm); }, 120));
}

TEST_F(GrowthGame, TheHomeButtonGoesBackHomeAndHidesTheScene) {
  OpenAt(1, 0);
  const int sceneId = screen.Form()->SceneEntityID;
  EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm));
  ASSERT_TRUE(screen.Tap("BtnClose"));
  ASSERT_TRUE(screen.WaitFor([] { return UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm); }, 60));
  EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::GrowForm));
  EXPECT_FALSE(GameEntry::Entity()->HasEntity(sceneId));
}

// ------------------------------------------------------------------ the scene

TEST_F(GrowthGame, EveryStageHasARouteBetweenEveryPairOfItsPlacesAndFromTheStart) {
  OpenAt(1, 0);
  auto* scene = screen.Scene();
  for (int stage = 1; stage <= 5; ++stage) {
    SCOPED_TRACE(stage);
    scene->OnStageChange(stage);
    ASSERT_NE(scene->SceneMapData_, nullptr);
    std::vector<TargetBehaviour> places{TargetBehaviour::Sleep, TargetBehaviour::PlayToy};
    if (stage > 1) places.push_back(TargetBehaviour::Study);
    for (auto from : places)
      for (auto to : places) {
        auto* item = scene->SceneMapData_->GetMapItem(from, to);
        ASSERT_NE(item, nullptr) << TargetBehaviourName(from) << " to " << TargetBehaviourName(to);
        EXPECT_GE(item->Paths().size(), 2u);
        EXPECT_NE(item->Start(), nullptr);
        EXPECT_NE(item->End(), nullptr);
      }
    EXPECT_NE(scene->SceneMapData_->Owner().FindChild("FixedPoint/Start"), nullptr);
    if (stage > 1) {
      EXPECT_NE(scene->SceneMapData_->Owner().FindChild("FixedPoint/G1"), nullptr);
    }
  }
}

TEST_F(GrowthGame, OneRouteServesBothDirectionsAndIsWalkedInReverse) {
  OpenAt(1, 0);
  auto* scene = screen.Scene();
  auto* map = scene->SceneMapData_;
  auto* forward = map->GetMapItem(TargetBehaviour::Sleep, TargetBehaviour::PlayToy);
  ASSERT_NE(forward, nullptr);
  EXPECT_FALSE(forward->IsReverse);
  const std::vector<vk::engine::ObjectRef> authored = forward->paths;
  auto* back = map->GetMapItem(TargetBehaviour::PlayToy, TargetBehaviour::Sleep);
  ASSERT_EQ(back, forward);
  EXPECT_TRUE(back->IsReverse);
  const auto& walked = back->Paths();
  ASSERT_EQ(walked.size(), authored.size());
  for (size_t i = 0; i < walked.size(); ++i) EXPECT_EQ(walked[i].Get(), authored[authored.size() - 1 - i].Get()) << i;
  EXPECT_EQ(back->Start(), authored.back().Get());
  EXPECT_EQ(back->End(), authored.front().Get());
  // Looking the pair up forward again walks it forward.
  EXPECT_FALSE(map->GetMapItem(TargetBehaviour::Sleep, TargetBehaviour::PlayToy)->IsReverse);

  // Walking from the toy corner to the bed passes the authored points last to first.
  auto* role = scene->TargetTransform.Get();
  ASSERT_TRUE(screen.WaitFor([&] { return !scene->IsCanMove; }, 60 * 30));
  ASSERT_EQ(scene->mTargetBehaviour(), TargetBehaviour::PlayToy);
  scene->SetTargetBehaviour(TargetBehaviour::Sleep);
  ASSERT_TRUE(scene->IsCanMove);
  std::vector<int> reached;
  for (int frame = 0; frame < 60 * 40 && scene->IsCanMove; ++frame) {
    const int before = scene->StepIndex;
    game.Step();
    if (scene->StepIndex != before || !scene->IsCanMove) reached.push_back(before);
  }
  EXPECT_FALSE(scene->IsCanMove);
  EXPECT_EQ(reached.size(), authored.size());
  EXPECT_LT(vk::engine::Distance(role->GetTransform().Position(), authored.front().Get()->GetTransform().Position()), 0.01f);
}

TEST_F(GrowthGame, ArrivalsPayByStageAndPlaceWithTheirSoundsAndPoses) {
  struct Case {
    int stage;
    TargetBehaviour place;
    int gold;
    bool sleepSound;
    float yaw;  // where the figure faces once there; < 0 when the walk decides
  };
  const Case cases[] = {
      {1, TargetBehaviour::Sleep, 10, true, -1},   {1, TargetBehaviour::PlayToy, 20, false, -1},
      {2, TargetBehaviour::Study, 50, false, 90},  {2, TargetBehaviour::Sleep, 20, true, 180},
      {2, TargetBehaviour::PlayToy, 30, false, -1}, {5, TargetBehaviour::Study, 50, false, 90},
  };
  OpenAt(1, 0);
  auto* scene = screen.Scene();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + TargetBehaviourName(c.place));
    scene->OnStageChange(c.stage);
    ASSERT_TRUE(screen.WaitFor([&] { return !scene->IsCanMove; }, 60 * 30));
    if (scene->mTargetBehaviour() == c.place) {
      // Step away first: the same destination again would not move the child.
      scene->SetTargetBehaviour(c.place == TargetBehaviour::Sleep ? TargetBehaviour::PlayToy : TargetBehaviour::Sleep);
      ASSERT_TRUE(screen.WaitFor([&] { return !scene->IsCanMove; }, 60 * 30));
    }
    game.Step(5);  // sounds report once they play, a few frames after the request
    const int64_t gold = GrowthScreen::Profile().mGold;
    const int sleeps = Played("grow");
    const int arrivals = Played("arrive");
    scene->SetTargetBehaviour(c.place);
    ASSERT_TRUE(scene->IsCanMove);
    ASSERT_TRUE(screen.WaitFor([&] { return !scene->IsCanMove; }, 60 * 30));
    game.Step(5);
    EXPECT_EQ(GrowthScreen::Profile().mGold - gold, c.gold);
    EXPECT_EQ(scene->LastArrivalGold(), c.gold);
    EXPECT_EQ(Played("arrive") - arrivals, 1);
    EXPECT_EQ(Played("grow") - sleeps, c.sleepSound ? 1 : 0);
    EXPECT_TRUE(HintShows("+" + std::to_string(c.gold)));
    auto& role = scene->TargetTransform.Get()->GetTransform();
    if (c.yaw >= 0) {
      EXPECT_NEAR(std::fmod(role.EulerAngles().y + 360, 360), c.yaw, 0.5);
    }
    if (c.stage == 2 && c.place == TargetBehaviour::Sleep) {
      auto* bed = scene->SceneMapData_->Owner().FindChild("FixedPoint/G1");
      EXPECT_LT(vk::engine::Distance(role.Position(), bed->GetTransform().Position()), 1e-4f);
    }
  }
}

TEST_F(GrowthGame, SettingTheCurrentDestinationAgainDoesNothing) {
  OpenAt(2, 0);
  auto* scene = screen.Scene();
  ASSERT_TRUE(screen.WaitFor([&] { return !scene->IsCanMove; }, 60 * 30));
  const auto place = scene->mTargetBehaviour();
  const auto where = scene->TargetTransform.Get()->GetTransform().Position();
  LogCapture log;
  scene->SetTargetBehaviour(place);
  game.Step(30);
  EXPECT_FALSE(scene->IsCanMove);
  EXPECT_EQ(scene->TargetArea, nullptr);
  EXPECT_EQ(log.Count(vk::engine::LogLevel::Info, "[Vaskel] From "), 0);
  EXPECT_LT(vk::engine::Distance(scene->TargetTransform.Get()->GetTransform().Position(), where), 1e-6f);
}

TEST_F(GrowthGame, AnEmptyRouteCountsAsArrivedAndAMissingOneLeavesTheChildIdle) {
  OpenAt(1, 0);
  auto* scene = screen.Scene();
  ASSERT_TRUE(screen.WaitFor([&] { return !scene->IsCanMove; }, 60 * 30));
  ASSERT_EQ(scene->mTargetBehaviour(), TargetBehaviour::PlayToy);
  auto& items = scene->SceneMapData_->Items;
  auto joins = [](const SceneMapItem& i) {
    return (i.From == TargetBehaviour::Sleep && i.To == TargetBehaviour::PlayToy) ||
           (i.From == TargetBehaviour::PlayToy && i.To == TargetBehaviour::Sleep);
  };
  auto it = std::find_if(items.begin(), items.end(), joins);
  ASSERT_NE(it, items.end());
  it->paths.clear();
  const int64_t gold = GrowthScreen::Profile().mGold;
  scene->SetTargetBehaviour(TargetBehaviour::Sleep);
  game.Step(2);
  EXPECT_FALSE(scene->IsCanMove);
  EXPECT_EQ(GrowthScreen::Profile().mGold - gold, 10);

  std::erase_if(items, joins);
  LogCapture log;
  scene->SetTargetBehaviour(TargetBehaviour::PlayToy);
  EXPECT_FALSE(scene->IsCanMove);
  EXPECT_EQ(scene->TargetArea, nullptr);
  EXPECT_EQ(scene->mTargetBehaviour(), TargetBehaviour::Sleep);
  EXPECT_EQ(log.Count(vk::engine::LogLevel::Error, "[Vaskel] SceneEntity: no route from Sleep to PlayToy"), 1);
}

TEST_F(GrowthGame, TheSceneWandersByItselfAndPaysNoMoreThanTheDailyCap) {
  OpenAt(1, 0);
  auto* scene = screen.Scene();
  // Close to the cap: the next arrival pays only what is left, then nothing.
  auto* setting = GameEntry::Setting();
  const int cap = SceneGoldPurse::DailyCap();
  EXPECT_EQ(cap, 500);
  ASSERT_TRUE(screen.WaitFor([&] { return !scene->IsCanMove; }, 60 * 30));
  setting->SetInt(SceneGoldPurse::PaidKey, cap - 5);
  setting->SetString(SceneGoldPurse::DayKey, GMTimeUtils::CurrentNetTime().Format().substr(0, 10));
  const int64_t gold = GrowthScreen::Profile().mGold;
  // Left alone, the child picks a new place every 8 to 11 s and walks there.
  int arrivals = 0;
  for (int frame = 0; frame < 60 * 240 && arrivals < 2; ++frame) {
    const bool walking = scene->IsCanMove;
    game.Step();
    if (walking && !scene->IsCanMove) ++arrivals;
  }
  ASSERT_EQ(arrivals, 2);
  EXPECT_EQ(GrowthScreen::Profile().mGold - gold, 5);
  EXPECT_EQ(SceneGoldPurse::PaidToday(), cap);
  EXPECT_EQ(scene->LastArrivalGold(), 0);
  game.Step(2);
  EXPECT_TRUE(HintShows(SceneEntity::DayCapHint));
  // Another day starts from nothing.
  setting->SetString(SceneGoldPurse::DayKey, "2000-01-01");
  EXPECT_EQ(SceneGoldPurse::PaidToday(), 0);
  EXPECT_EQ(SceneGoldPurse::Take(30), 30);
}

}  // namespace
}  // namespace Vaskel::test
