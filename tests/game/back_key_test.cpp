#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "engine/input_system.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "framework/setting.h"
#include "harness/game_harness.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/back_key.h"
#include "ui/game_form.h"
#include "ui/settlement_form.h"
#include "ui/home_form.h"
#include "ui/loading_form.h"
#include "ui/pause_form.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

// The whole game at its home screen; the back key pressed as the phone (or Escape)
// sends it.
class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.PassToHome());
    ASSERT_TRUE(Open(UIFormId::HomeForm));
    GameEntry::Event()->Subscribe<GameStateChangeEventArgs>(
        [this](const void*, const GameStateChangeEventArgs& e) { states.push_back(e.gameState); });
  }
  void Back() {
    game.GetEngine().Service<vk::engine::InputSystem>().Back();
    game.Step(3);
  }
  bool Open(UIFormId id) { return UIExtension::HasUIForm(*GameEntry::UI(), id); }
  PauseForm* Question() {
    return dynamic_cast<PauseForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::PauseForm));
  }
  std::string QuestionText() {
    auto* q = Question();
    auto* line = q ? q->Owner().FindChild("Content/Panel/Question") : nullptr;
    return line ? line->GetComponent<vk::engine::Text>()->text : "";
  }
  // A match battle from the home screen, played until the race runs.
  void StartRace() {
    auto* home = dynamic_cast<HomeForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::HomeForm));
    ASSERT_NE(home, nullptr);
    home->OnBtnStartGameClick();
    for (int i = 0; i < 600 && MapEntity::CurrentState() != GameState::Resume; ++i) game.Step();
    ASSERT_EQ(MapEntity::CurrentState(), GameState::Resume);
  }
  // Types the player's road on the computer's keyboard and waits for the settlement.
  void WinToSettlement() {
    ASSERT_NE(LevelEntity::Instance(), nullptr);
    std::string road;
    for (const auto& letter : LevelEntity::Instance()->Letters(1)) road += letter;
    for (char c : road) {
      game.TypeKeys(std::string(1, c));
      game.Step(20);
    }
    for (int i = 0; i < 60 * 15 && !Open(UIFormId::SettlementForm); ++i) game.Step();
    ASSERT_TRUE(Open(UIFormId::SettlementForm));
    game.Step();
  }
  bool Shown(UIFormId form, const std::string& name) {
    auto path = game.PathIn(form, name);
    auto* o = path.empty() ? nullptr : game.GetEngine().GetScene().Find(path);
    return o && o->ActiveInHierarchy();
  }
  GameHarness game;
  std::vector<GameState> states;
};

TEST_F(BackKeyTest, OnTheHomeScreenItAsksWhetherToQuit) {
  Back();
  ASSERT_NE(Question(), nullptr);
  EXPECT_EQ(QuestionText(), BackKey::QuitQuestion);
  Back();  // back again answers no
  EXPECT_EQ(Question(), nullptr);
  EXPECT_TRUE(Open(UIFormId::HomeForm));
  EXPECT_FALSE(game.GetEngine().QuitRequested());

  Back();
  ASSERT_NE(Question(), nullptr);
  Question()->Answer(true);
  game.Step(2);
  EXPECT_TRUE(game.GetEngine().QuitRequested());
}

TEST_F(BackKeyTest, ClosesTheTopPopUpFirst) {
  UIExtension::OpenUIForm(*GameEntry::UI(), UIFormId::SettingForm);
  game.Step(5);
  ASSERT_TRUE(Open(UIFormId::SettingForm));
  Back();
  EXPECT_FALSE(Open(UIFormId::SettingForm));
  EXPECT_EQ(Question(), nullptr) << "one press, one step back";
  EXPECT_TRUE(Open(UIFormId::HomeForm));
}

TEST_F(BackKeyTest, InARaceItPausesAndAsksAndGoingOnResumes) {
  StartRace();
  auto* level = LevelEntity::Instance();
  ASSERT_NE(level, nullptr);
  Back();
  ASSERT_NE(Question(), nullptr);
  EXPECT_EQ(QuestionText(), BackKey::LeaveRaceQuestion);
  EXPECT_EQ(MapEntity::CurrentState(), GameState::Pause);
  // Paused: keys raise no cube and the robots stand.
  const int raised = level->TotalABC;
  GameEntry::Event()->Fire(nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput,
                                                                        level->Letters(1).front()));
  game.Step(120);
  EXPECT_EQ(level->TotalABC, raised);
  Back();  // go on
  EXPECT_EQ(Question(), nullptr);
  EXPECT_EQ(MapEntity::CurrentState(), GameState::Resume);
}

TEST_F(BackKeyTest, LeavingARaceGoesHomeAndChangesNothing) {
  auto* setting = GameEntry::Setting();
  auto* user = PlayerService::Instance().UserData();
  setting->SetInt(GameService::WinTimesKey, 2);
  StartRace();
  const int level = setting->GetInt(GameService::GameLevelKey(GameMode::MatchMode), 0);
  const int diamonds = user->Diamond(), exp = user->Exp(), playerLevel = user->PlayerLevel();
  Back();
  ASSERT_NE(Question(), nullptr);
  Question()->Answer(true);
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 600));
  game.Step(30);
  EXPECT_TRUE(Open(UIFormId::HomeForm));
  EXPECT_FALSE(Open(UIFormId::GameForm));
  EXPECT_FALSE(Open(UIFormId::SettlementForm));
  EXPECT_EQ(MapEntity::Instance(), nullptr);
  EXPECT_EQ(setting->GetInt(GameService::GameLevelKey(GameMode::MatchMode), 0), level);
  EXPECT_EQ(setting->GetInt(GameService::WinTimesKey, 0), 2);
  EXPECT_EQ(user->Diamond(), diamonds);
  EXPECT_EQ(user->Exp(), exp);
  EXPECT_EQ(user->PlayerLevel(), playerLevel);
  for (auto s : states) EXPECT_NE(s, GameState::CompleteFail) << "leaving is not a lost race";
}

// Every full screen other than home leaves for home; a pop-up over it goes first.
TEST_F(BackKeyTest, TheShopAndTheGrowthScreenGoBackHome) {
  for (auto [button, screen] : {std::pair{"BtnShop", UIFormId::ShopForm}, std::pair{"BtnGrow", UIFormId::GrowForm}}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::HomeForm, button)));
    for (int i = 0; i < 120 && !Open(screen); ++i) game.Step();
    ASSERT_TRUE(Open(screen));
    game.Step(10);
    Back();
    game.Step(10);
    EXPECT_FALSE(Open(screen));
    EXPECT_TRUE(Open(UIFormId::HomeForm));
    EXPECT_EQ(Question(), nullptr) << "one press, one step back";
  }
}

TEST_F(BackKeyTest, TheRacePauseButtonShowsWhileTheRaceRunsAndAsksAsBackDoes) {
  auto* home = dynamic_cast<HomeForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::HomeForm));
  ASSERT_NE(home, nullptr);
  home->OnBtnStartGameClick();
  for (int i = 0; i < 600 && !Open(UIFormId::GameForm); ++i) game.Step();
  game.Step(30);
  EXPECT_FALSE(Shown(UIFormId::GameForm, "BtnPause")) << "a tap in the countdown could not pause";
  for (int i = 0; i < 600 && MapEntity::CurrentState() != GameState::Resume; ++i) game.Step();
  game.Step(2);
  ASSERT_TRUE(Shown(UIFormId::GameForm, "BtnPause"));
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GameForm, "BtnPause")));
  game.Step(3);
  ASSERT_NE(Question(), nullptr);
  EXPECT_EQ(QuestionText(), BackKey::LeaveRaceQuestion);
  EXPECT_EQ(MapEntity::CurrentState(), GameState::Pause);
  EXPECT_FALSE(Shown(UIFormId::GameForm, "BtnPause")) << "paused already";
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::PauseForm, "BtnNo")));
  game.Step(3);
  EXPECT_EQ(MapEntity::CurrentState(), GameState::Resume);
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GameForm, "BtnPause")));
  game.Step(3);
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::PauseForm, "BtnYes")));
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 600));
  game.Step(30);
  EXPECT_TRUE(Open(UIFormId::HomeForm));
  EXPECT_FALSE(Open(UIFormId::GameForm));
}

// The settlement does not keep a child who wants to leave waiting for its buttons.
TEST_F(BackKeyTest, OnTheSettlementBackGoesHomeAtOncePayingTheReward) {
  StartRace();
  auto* user = PlayerService::Instance().UserData();
  const int diamonds = user->Diamond();
  ASSERT_NO_FATAL_FAILURE(WinToSettlement());
  const int reward = GameService::Instance().LastResult().reward;
  ASSERT_GT(reward, 0);
  Back();
  for (int i = 0; i < 120 && !Open(UIFormId::HomeForm); ++i) game.Step();
  EXPECT_TRUE(Open(UIFormId::HomeForm));
  EXPECT_FALSE(Open(UIFormId::SettlementForm));
  EXPECT_EQ(user->Diamond(), diamonds + reward);
}

// The chests a third settlement opens: their house button goes home, paying what the
// settlement under them shows, as the settlement's own home button would.
TEST_F(BackKeyTest, TheChestsHouseOverASettlementGoesHome) {
  GameService::Instance().OpenSettlementCount = 2;
  StartRace();
  auto* user = PlayerService::Instance().UserData();
  const int diamonds = user->Diamond();
  ASSERT_NO_FATAL_FAILURE(WinToSettlement());
  for (int i = 0; i < 60 && !Open(UIFormId::GiftForm); ++i) game.Step();
  ASSERT_TRUE(Open(UIFormId::GiftForm));
  game.Step(5);
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GiftForm, "BtnClose")));
  for (int i = 0; i < 120 && !Open(UIFormId::HomeForm); ++i) game.Step();
  EXPECT_TRUE(Open(UIFormId::HomeForm));
  EXPECT_FALSE(Open(UIFormId::GiftForm));
  EXPECT_FALSE(Open(UIFormId::SettlementForm));
  EXPECT_EQ(user->Diamond(), diamonds + GameService::Instance().LastResult().reward);
}

TEST(BackKeyLoading, OnTheLoadingScreenItAsksWhetherToQuit) {
  GameHarness game;
  ASSERT_TRUE(game.Ok());
  game.Step();
  auto loadingShown = [] { return LoadingForm::That() && LoadingForm::That()->Owner().ActiveInHierarchy(); };
  game.Step(30);
  ASSERT_TRUE(loadingShown());
  game.GetEngine().Service<vk::engine::InputSystem>().Back();
  game.Step(5);
  auto* question = dynamic_cast<PauseForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::PauseForm));
  ASSERT_NE(question, nullptr);
  auto* line = question->Owner().FindChild("Content/Panel/Question");
  EXPECT_EQ(line->GetComponent<vk::engine::Text>()->text, BackKey::QuitQuestion);
  question->Answer(false);
  game.Step(3);
  EXPECT_FALSE(game.GetEngine().QuitRequested());
  EXPECT_TRUE(loadingShown());
}

}  // namespace
}  // namespace Vaskel::test
