#include <string>

#include "battle/game_service.h"
#include "battle/hit_brick_game.h"
#include "engine/input_system.h"
#include "engine/screen.h"
#include "engine/ui_rect_transform.h"
#include "framework/setting.h"
#include "game/block_battle_fixture.h"
#include "ui/game_form.h"
#include "ui/guide_eunm.h"
#include "ui/guide_form.h"
#include "ui/guide_service.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

// The guide's steps in a hit-brick race on "你好" (ni|hao), with the first race's steps
// (and more, per test) already done.
class GuideHitBrick : public BlockBattleTest {
 protected:
  void StartWithDone(std::initializer_list<const char*> done) {
    // Home as a child reaches it, the day's calendar collected.
    ASSERT_TRUE(game.PassLoadingScreen());
    ASSERT_GE(game.CollectDailyCheckin(), 0);
    for (const char* key : done) GameEntry::Setting()->SetBool(key, true);
    GuideService::Instance().TestingGuide();
    UseLevel<GMLevelInfo3>(GameMode::HitBrickMode, "你好", "ni|hao");
    ASSERT_NO_FATAL_FAILURE(Start(GameMode::HitBrickMode));
    ASSERT_TRUE(StepUntil([this] { return Form() && Form()->KeyFor("a") && Form()->KeyFor("a")->ActiveInHierarchy(); },
                          120));
  }
  GameForm* Form() {
    auto* form = dynamic_cast<GameForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GameForm));
    return form && form->Visible() ? form : nullptr;
  }
  GuideForm* Guide() {
    auto* form = dynamic_cast<GuideForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GuideForm));
    return form && form->Visible() ? form : nullptr;
  }
  std::string Pointed() {
    auto* guide = Guide();
    return guide && guide->Highlighted() ? guide->Highlighted()->Name() : std::string();
  }
  bool Stored(const char* key) { return GuideService::Instance().GetStorageGuide(key); }
  // A tap on the HUD's own key (under the guide's mask it reaches nothing).
  void Key(const std::string& typed) {
    ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GameForm, GameForm::KeyName(typed)))) << typed;
    Step(3);
  }
  void TapGuide() {
    ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GuideForm, "mClickBtn")));
    Step(3);
  }
  HitBrickGame* Brick() { return dynamic_cast<HitBrickGame*>(Game()); }
};

TEST_F(GuideHitBrick, FirstWordIsTypedLetterByLetterThenConfirmed) {
  ASSERT_NO_FATAL_FAILURE(StartWithDone({GuideEunm::GuideKey_0, GuideEunm::GuideKey_1}));
  ASSERT_TRUE(StepUntil([this] { return Guide() != nullptr; }, 120)) << "the guide opens after the countdown";
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_2);
  EXPECT_EQ(Guide()->Tip(), GuideForm::StrArr[3]);
  EXPECT_TRUE(Guide()->MaskShown());
  EXPECT_EQ(Pointed(), "Key_n");

  TapGuide();
  EXPECT_EQ(Form()->InputStr, "n") << "typed through the HUD's key handler";
  EXPECT_EQ(Pointed(), "Key_i");
  TapGuide();
  ASSERT_NE(Guide(), nullptr);
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_3);
  EXPECT_EQ(Guide()->Tip(), GuideForm::StrArr[4]);
  EXPECT_EQ(Pointed(), GameForm::KeyName(GameForm::EnterKey));
  EXPECT_FALSE(Stored(GuideEunm::GuideKey_2));

  TapGuide();
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_2));
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_3));
  EXPECT_EQ(Brick()->heroWordsSent, 1) << "the confirmed word went to the runner";
  EXPECT_EQ(Brick()->HeroDueWord(), "hao");
  EXPECT_EQ(GuideService::Instance().GetCurGuideKey(), GuideEunm::GuideKey_4);
}

TEST_F(GuideHitBrick, WrongLetterOfTheDueWordOpensTheDeleteStepOnce) {
  ASSERT_NO_FATAL_FAILURE(StartWithDone(
      {GuideEunm::GuideKey_0, GuideEunm::GuideKey_1, GuideEunm::GuideKey_2, GuideEunm::GuideKey_3}));
  Step(60);
  EXPECT_EQ(Guide(), nullptr) << "the delete step waits for a wrong letter";
  // An empty submit moves no runner on: the word due is still "ni".
  ASSERT_NO_FATAL_FAILURE(Key(GameForm::EnterKey));
  ASSERT_NO_FATAL_FAILURE(Key("n"));
  EXPECT_EQ(Guide(), nullptr) << "the due word's own letter";
  // Case and the box's delete signs never count as wrong.
  GuideService::Instance().TestIngError("N");
  GuideService::Instance().TestIngError("-");
  GuideService::Instance().TestIngError(GameForm::DeleteKey);
  Step(3);
  EXPECT_EQ(Guide(), nullptr);

  ASSERT_NO_FATAL_FAILURE(Key("x"));
  ASSERT_NE(Guide(), nullptr);
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_4);
  EXPECT_EQ(Guide()->Tip(), GuideForm::StrArr[5]);
  EXPECT_EQ(Pointed(), GameForm::KeyName(GameForm::DeleteKey));
  TapGuide();
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_EQ(Form()->InputStr, "n") << "the wrong letter is deleted";
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_4));

  ASSERT_NO_FATAL_FAILURE(Key("x"));
  EXPECT_EQ(Guide(), nullptr) << "the step is done";
}

TEST_F(GuideHitBrick, AfterAWordIsSentTheNextWordIsCompared) {
  ASSERT_NO_FATAL_FAILURE(StartWithDone(
      {GuideEunm::GuideKey_0, GuideEunm::GuideKey_1, GuideEunm::GuideKey_2, GuideEunm::GuideKey_3}));
  for (const char* typed : {"n", "i", GameForm::EnterKey}) ASSERT_NO_FATAL_FAILURE(Key(typed));
  ASSERT_EQ(Brick()->HeroDueWord(), "hao");
  ASSERT_NO_FATAL_FAILURE(Key("h"));
  EXPECT_EQ(Guide(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Key("i"));
  EXPECT_NE(Guide(), nullptr) << "'i' is not the second letter of \"hao\"";
}

// The guide follows the box whichever keys fill it: the computer's keyboard (letters,
// Backspace, Return) and the screen's own 删 and 好, which the dimmed mask lets through.
TEST_F(GuideHitBrick, TheGuideFollowsWhatIsTypedOnEitherKeyboard) {
  ASSERT_NO_FATAL_FAILURE(StartWithDone({GuideEunm::GuideKey_0, GuideEunm::GuideKey_1}));
  ASSERT_TRUE(StepUntil([this] { return Guide() != nullptr; }, 120));
  ASSERT_TRUE(StepUntil([] { return GameService::Instance().gameState == GameState::Resume; }, 120));
  EXPECT_TRUE(GameService::Instance().RobotsHeld()) << "the first word's guide holds the robots";
  auto type = [this](const std::string& key) {
    game.GetEngine().Service<vk::engine::InputSystem>().KeyPress(key);
    Step(3);
  };
  type("x");
  EXPECT_EQ(Form()->InputStr, "x");
  EXPECT_EQ(Pointed(), GameForm::KeyName(GameForm::DeleteKey)) << "a wrong letter is deleted first";
  EXPECT_EQ(Guide()->Tip(), GuideForm::StrArr[5]);
  EXPECT_TRUE(GameService::Instance().RobotsHeld()) << "a wrong letter sets nothing going";
  type("Backspace");
  EXPECT_EQ(Form()->InputStr, "");
  EXPECT_EQ(Pointed(), "Key_n");
  type("n");
  EXPECT_FALSE(GameService::Instance().RobotsHeld()) << "the first right letter starts the race";
  EXPECT_EQ(Pointed(), "Key_i");
  EXPECT_EQ(Guide()->Tip(), GuideForm::StrArr[3]);
  // The screen's delete key under the guide does what it does without it.
  ASSERT_NO_FATAL_FAILURE(Key(GameForm::DeleteKey));
  EXPECT_EQ(Form()->InputStr, "");
  EXPECT_EQ(Pointed(), "Key_n");
  type("n");
  type("i");
  EXPECT_EQ(Pointed(), GameForm::KeyName(GameForm::EnterKey));
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_3);
  type("Return");
  Step(3);
  EXPECT_EQ(Guide(), nullptr) << "a right word sent from the computer's keyboard ends the steps";
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_2));
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_3));
  EXPECT_EQ(Brick()->HeroDueWord(), "hao");
}

TEST_F(GuideHitBrick, TheScreensSubmitKeySendsTheWordUnderTheGuide) {
  ASSERT_NO_FATAL_FAILURE(StartWithDone({GuideEunm::GuideKey_0, GuideEunm::GuideKey_1}));
  ASSERT_TRUE(StepUntil([this] { return Guide() != nullptr; }, 120));
  ASSERT_TRUE(StepUntil([] { return GameService::Instance().gameState == GameState::Resume; }, 120));
  // 好 with a wrong word: sent (and refused), the box empties, the guide starts over.
  ASSERT_NO_FATAL_FAILURE(Key("h"));
  ASSERT_NO_FATAL_FAILURE(Key(GameForm::EnterKey));
  EXPECT_EQ(Form()->InputStr, "");
  EXPECT_EQ(Brick()->HeroDueWord(), "ni");
  ASSERT_NE(Guide(), nullptr);
  EXPECT_EQ(Pointed(), "Key_n");
  for (const char* typed : {"n", "i", GameForm::EnterKey}) ASSERT_NO_FATAL_FAILURE(Key(typed));
  Step(3);
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_EQ(Brick()->HeroDueWord(), "hao");
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_2));
}

// The pointing hand hangs off the key's lower right corner; by the screen's right and
// bottom edges (the row's last key, submit in the corner) it stays wholly on screen, on
// a phone, a large phone and the portrait area of a 960 x 540 window.
TEST_F(GuideHitBrick, TheHandStaysOnScreenBesideEveryKeyItPointsAt) {
  ASSERT_NO_FATAL_FAILURE(StartWithDone({GuideEunm::GuideKey_0, GuideEunm::GuideKey_1}));
  ASSERT_TRUE(StepUntil([this] { return Guide() != nullptr; }, 120));
  auto type = [this](const std::string& key) {
    game.GetEngine().Service<vk::engine::InputSystem>().KeyPress(key);
    Step(30);
  };
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{303, 540}}) {
    game.GetEngine().Service<vk::engine::Screen>().SetSize(size.w, size.h);
    type("x");  // a redraw at this size: the hand on delete, then back on the first letter
    type("Backspace");
    for (const char* expected : {"Key_n", "Key_i", "Key_Enter"}) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " + expected);
      ASSERT_EQ(Pointed(), expected);
      auto* finger = Guide()->GetObject("finger");
      ASSERT_NE(finger, nullptr);
      const auto r = finger->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
      EXPECT_GE(r.x, -0.5f);
      EXPECT_GE(r.y, -0.5f);
      EXPECT_LE(r.x + r.width, static_cast<float>(size.w) + 0.5f);
      EXPECT_LE(r.y + r.height, static_cast<float>(size.h) + 0.5f);
      // Still beside the key it points at, touching it.
      const auto key = Guide()->Highlighted()->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
      EXPECT_TRUE(vk::engine::Overlaps(r, key));
      if (std::string(expected) == "Key_n") type("n");
      if (std::string(expected) == "Key_i") type("i");
    }
    type("Backspace");
    type("Backspace");
  }
}

}  // namespace
}  // namespace Vaskel::test
