#include <string>

#include "battle/level_entity.h"
#include "engine/engine.h"
#include "battle/map_entity.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "entity/entity_extension.h"
#include "framework/setting.h"
#include "game/block_battle_fixture.h"
#include "ui/game_form.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

// A child who answers "GO" at once: the HUD's key tapped on the first frame the
// keyboard can be tapped, in every mode, on the level 你好 (ni|hao).
class CountdownGoTest : public BlockBattleTest {
 protected:
  void StartOnNiHao(GameMode mode) {
    for (auto key : GuideEunm::Keys) GameEntry::Setting()->SetBool(std::string(key), true);
    GuideService::Instance().TestingGuide();
    switch (mode) {
      case GameMode::MatchMode: UseLevel<GMLevelInfo1>(mode, "你好", "ni|hao"); break;
      case GameMode::PursuiMode: UseLevel<GMLevelInfo2>(mode, "你好", "ni|hao"); break;
      case GameMode::HitBrickMode: UseLevel<GMLevelInfo3>(mode, "你好", "ni|hao"); break;
      case GameMode::StackMode: UseLevel<GMLevelInfo4>(mode, "你好", "ni|hao"); break;
      case GameMode::Null: break;
    }
    vk::engine::Random::Seed(3);
    auto& service = GameService::Instance();
    service.GameMode = mode;
    // The road races start from the map, as the home screen's card shows it.
    if (mode == GameMode::MatchMode || mode == GameMode::PursuiMode) {
      EntityExtension::ShowMapEntity<MapEntity>(*GameEntry::Entity(), std::make_shared<MapEntityData>(901));
      Step(6);
    }
    GameEntry::Event()->Fire(nullptr,
                             GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(static_cast<int>(mode))));
    ASSERT_TRUE(StepUntil([&] { return service.gameState == GameState::Pause && Game(); }, 120));
    FixRobots(0.0f);
  }
  GameForm* Form() {
    auto* form = dynamic_cast<GameForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GameForm));
    return form && form->Visible() ? form : nullptr;
  }
  bool KeyTappable(const std::string& typed) {
    auto* form = Form();
    auto* key = form ? form->KeyFor(typed) : nullptr;
    return key && key->ActiveInHierarchy();
  }
  // What the mode has taken from the child so far.
  int Answered(GameMode mode) const {
    if (mode == GameMode::MatchMode || mode == GameMode::PursuiMode)
      return LevelEntity::Instance() ? LevelEntity::Instance()->TotalABC : -1;
    if (mode == GameMode::HitBrickMode) return Game()->CorrectPressCount;
    return Game()->playerMoveIndex;
  }
  // The letter as the keyboard would hand it to the mode, bypassing the hidden keys.
  void SendLetter(GameMode mode, const std::string& letter) {
    if (mode == GameMode::MatchMode || mode == GameMode::PursuiMode)
      GameEntry::Event()->Fire(nullptr,
                               GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, letter));
    else
      GameEntry::Event()->Fire(nullptr, NewStackGameEventArgs(NewStackGameType::InputWord, vk::engine::UserData(letter)));
  }
};

TEST_F(CountdownGoTest, TheFirstLetterTappedWithGoCountsInEveryMode) {
  const GameMode modes[] = {GameMode::MatchMode, GameMode::PursuiMode, GameMode::HitBrickMode, GameMode::StackMode};
  for (GameMode mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    ASSERT_NO_FATAL_FAILURE(StartOnNiHao(mode));
    auto* battle = Game();
    // On "1" the answer is still early: nothing is taken.
    ASSERT_TRUE(StepUntil([&] { return battle->countDownIdx == GameBase::CountDownSteps - 1; }, 5 * 60));
    SendLetter(mode, mode == GameMode::HitBrickMode ? "ni" : "n");
    Step(3);
    EXPECT_EQ(Answered(mode), 0) << "a letter before GO was taken";

    ASSERT_TRUE(StepUntil([&] { return KeyTappable("n"); }, 3 * 60)) << "the keyboard never came";
    const int goFrame = static_cast<int>(vk::engine::Engine::Current()->GetClock().frameCount);
    ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GameForm, GameForm::KeyName("n"))));
    Step(2);
    if (mode == GameMode::HitBrickMode)
      for (const char* typed : {"i", GameForm::EnterKey}) {
        ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GameForm, GameForm::KeyName(typed)))) << typed;
        Step(2);
      }
    Step(2);
    const int answeredFrame = static_cast<int>(vk::engine::Engine::Current()->GetClock().frameCount);
    EXPECT_LT(answeredFrame - goFrame, 30) << "well inside the second that GO shows alone";
    EXPECT_EQ(Answered(mode), 1) << "the letter tapped on GO was thrown away";
    EXPECT_EQ(GameService::Instance().gameState, GameState::Resume);

    GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::BackToMain, vk::engine::UserData(true)));
    ASSERT_TRUE(StepUntil([&] { return game.CurrentProcedureName() == "ProcedureOnceAgain" && !MapEntity::Instance(); },
                          120));
    Step(10);
  }
}

}  // namespace
}  // namespace Vaskel::test
