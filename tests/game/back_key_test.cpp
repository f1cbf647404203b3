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
#include "ui/home_form.h"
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

}  // namespace
}  // namespace Vaskel::test
