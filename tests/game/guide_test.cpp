#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/ai_eneity.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "framework/setting.h"
#include "harness/game_harness.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/game_form.h"
#include "ui/guide_eunm.h"
#include "ui/guide_form.h"
#include "ui/guide_service.h"
#include "ui/shop_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

class GuideGame : public ::testing::Test {
 protected:
  explicit GuideGame(std::string dataDir = {}) {
    test::HarnessOptions options;
    options.dataDir = std::move(dataDir);
    game = std::make_unique<test::GameHarness>(options);
  }
  void SetUp() override {
    ASSERT_TRUE(game->Ok());
    ASSERT_TRUE(game->PassToHome());
    auto* events = GameEntry::Event();
    keySub = events->Subscribe<GameKeyboardChangeEventArgs>(
        [this](const void*, const GameKeyboardChangeEventArgs& e) { keys.push_back(e.KeyboardOutValue); });
  }
  GuideForm* Guide() {
    auto* form = dynamic_cast<GuideForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GuideForm));
    return form && form->Visible() ? form : nullptr;
  }
  bool WaitFor(const std::function<bool()>& ready, int frames) {
    for (int i = 0; i < frames && !ready(); ++i) game->Step();
    return ready();
  }
  bool Stored(const char* key) { return GuideService::Instance().GetStorageGuide(key); }
  void StartFirstRace() {
    ASSERT_TRUE(game->Tap(game->PathIn(UIFormId::HomeForm, "mList") + "/Content/0"));
    ASSERT_TRUE(WaitFor([] { return UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::GameForm); }, 600));
  }

  std::unique_ptr<test::GameHarness> game;
  std::vector<std::string> keys;
  vk::fw::SubscriptionId keySub{};
};

TEST_F(GuideGame, CurrentStepIsTheFirstNotDone) {
  auto& guide = GuideService::Instance();
  guide.TestingGuide();
  EXPECT_EQ(guide.GetCurGuideKey(), GuideEunm::GuideKey_0);
  guide.StorageGuide(GuideEunm::GuideKey_0, true);
  guide.StorageGuide(GuideEunm::GuideKey_1, true);
  EXPECT_EQ(guide.GetCurGuideKey(), GuideEunm::GuideKey_2);
  // A step stored as not done counts as not done.
  guide.StorageGuide(GuideEunm::GuideKey_0, false);
  EXPECT_EQ(guide.GetCurGuideKey(), GuideEunm::GuideKey_0);
  for (auto key : GuideEunm::Keys) GameEntry::Setting()->SetBool(key, true);
  guide.TestingGuide();
  EXPECT_EQ(guide.GetCurGuideKey(), "");
  GameService::Instance().GameMode = GameMode::MatchMode;
  EXPECT_FALSE(guide.OpenGuide());
}

TEST_F(GuideGame, FirstRacePointsAtTheLetterDueAndTypesItThroughTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(StartFirstRace());
  ASSERT_TRUE(WaitFor([this] { return Guide() != nullptr; }, 60 * 8)) << "the guide opens after the countdown";
  auto* guide = Guide();
  EXPECT_EQ(guide->Keys(), GuideEunm::GuideKey_0);
  EXPECT_TRUE(guide->MaskShown());
  EXPECT_EQ(guide->Tip(), GuideForm::StrArr[1]);
  const std::string letter = GuideService::Instance().QueryAbc(0);
  ASSERT_FALSE(letter.empty());
  ASSERT_NE(guide->Highlighted(), nullptr);
  EXPECT_EQ(guide->Highlighted()->Name(), GameForm::KeyName(letter)) << "the HUD's own key name";
  EXPECT_EQ(MapEntity::CurrentState(), GameState::Resume) << "play began with GO";
  // Held: the robots stand however long the child looks for the key.
  game->Step(60 * 20);
  ASSERT_NE(LevelEntity::Instance(), nullptr);
  for (const AiEneity* runner : LevelEntity::Instance()->Runners()) {
    if (!runner->IsAi()) continue;
    EXPECT_EQ(runner->StepIndex(), 0) << "robot on road " << runner->RoadType();
  }
  // The mask only dims: a key beside the one pointed at still types, but a wrong
  // letter neither ends the step nor sets the held robots going.
  keys.clear();
  const std::string wrong = letter == "a" ? "b" : "a";
  ASSERT_TRUE(game->Tap(game->PathIn(UIFormId::GameForm, GameForm::KeyName(wrong))));
  game->Step(2);
  EXPECT_EQ(keys, std::vector<std::string>{wrong});
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_0);
  EXPECT_EQ(Guide()->Highlighted()->Name(), GameForm::KeyName(letter));
  EXPECT_TRUE(GameService::Instance().RobotsHeld());
  keys.clear();
  ASSERT_TRUE(game->Tap(game->PathIn(UIFormId::GuideForm, "mClickBtn")));
  game->Step(3);
  EXPECT_EQ(keys, std::vector<std::string>{letter}) << "typed once, through the HUD's key handler";
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_0));
  EXPECT_FALSE(GameService::Instance().RobotsHeld()) << "the first right letter sets the race going";
  ASSERT_NE(Guide(), nullptr);
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_1);
  EXPECT_EQ(Guide()->Tip(), GuideForm::StrArr[2]);
  EXPECT_FALSE(Guide()->MaskShown());
  EXPECT_FALSE(Stored(GuideEunm::GuideKey_1));
  // The race's screen going closes the guide and completes the race step.
  UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::GameForm);
  game->Step(5);
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_1));
}

// Play begins with "GO" and the guide opens a few frames later: the first letter typed
// in between is the first step done, not a letter the guide asks for again.
TEST_F(GuideGame, AFirstLetterTypedBeforeTheGuideShowsIsTheFirstStepDone) {
  ASSERT_NO_FATAL_FAILURE(StartFirstRace());
  ASSERT_TRUE(WaitFor([] { return GameService::Instance().gameState == GameState::Resume; }, 60 * 8));
  ASSERT_EQ(Guide(), nullptr) << "the guide was there before the child could answer";
  auto* level = LevelEntity::Instance();
  ASSERT_NE(level, nullptr);
  const std::string first = level->Letters(1).at(0);
  GameEntry::Event()->Fire(nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, first));
  ASSERT_TRUE(WaitFor([this] { return Guide() != nullptr; }, 60));
  EXPECT_EQ(level->TotalABC, 1);
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_0));
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_1);
  EXPECT_FALSE(Guide()->MaskShown()) << "the keyboard stays free for the second letter";
  const std::string second = level->Letters(1).at(1);
  ASSERT_TRUE(game->Tap(game->PathIn(UIFormId::GameForm, GameForm::KeyName(second))));
  game->Step(3);
  EXPECT_EQ(level->TotalABC, 2);
}

TEST_F(GuideGame, SkinGuideLeadsToTheShopsUnlockOnceThePlayerCanPay) {
  auto& guide = GuideService::Instance();
  EXPECT_FALSE(guide.IsShowSkin()) << "fewer than 1000 diamonds";
  PlayerService::Instance().AddGold(1200, true);
  // Leaving the shop brings the home screen back, which asks for the skin guide.
  ASSERT_TRUE(game->Tap(game->PathIn(UIFormId::HomeForm, "BtnShop")));
  game->Step(5);
  ASSERT_TRUE(game->Tap(game->PathIn(UIFormId::ShopForm, "closeBtn")));
  ASSERT_TRUE(WaitFor([this] { return Guide() != nullptr; }, 60));
  game->Step(3);
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_5);
  ASSERT_NE(Guide()->Highlighted(), nullptr);
  EXPECT_EQ(Guide()->Highlighted()->Name(), "BtnShop");
  ASSERT_TRUE(game->Tap(game->PathIn(UIFormId::GuideForm, "mClickBtn")));
  game->Step(2);
  ASSERT_TRUE(WaitFor([this] { return Guide() && Guide()->Highlighted(); }, 60));
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_6);
  EXPECT_EQ(Guide()->Highlighted()->Name(), "mRandomBtn");
  EXPECT_EQ(Guide()->Tip(), GuideForm::StrArr[7]);
  const int diamonds = PlayerService::Instance().UserData()->Diamond();
  ASSERT_TRUE(game->Tap(game->PathIn(UIFormId::GuideForm, "mClickBtn")));
  game->Step(3);
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_5));
  EXPECT_TRUE(Stored(GuideEunm::GuideKey_6));
  auto* shop = dynamic_cast<ShopForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::ShopForm));
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(WaitFor([shop] { return !shop->Highlighting(); }, 60 * 5));
  EXPECT_EQ(PlayerService::Instance().UserData()->Diamond(), diamonds - 1000) << "the unlock costs what the step said";
  EXPECT_FALSE(guide.IsShowSkin());
}

TEST_F(GuideGame, NoSkinGuideWithTwoHeroesOrOverAnotherWindow) {
  PlayerService::Instance().AddGold(5000, true);
  auto& guide = GuideService::Instance();
  UIExtension::OpenUIForm(*GameEntry::UI(), UIFormId::SettingForm);
  game->Step(3);
  EXPECT_FALSE(guide.IsShowSkin()) << "the settings cover the home screen";
  UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::SettingForm);
  game->Step(3);
  EXPECT_TRUE(guide.IsShowSkin());
  GMHeroManager::Instance().unlockHero(*GMHeroManager::GetHeroInfo(2));
  EXPECT_FALSE(guide.IsShowSkin());
}

TEST_F(GuideGame, ShopStepGivesUpWhenTheShopNeverOpens) {
  PlayerService::Instance().AddGold(1200, true);
  ASSERT_TRUE(GuideService::Instance().IsShowSkin());
  UIExtension::OpenUIForm(*GameEntry::UI(), UIFormId::GuideForm);
  ASSERT_TRUE(WaitFor([this] { return Guide() != nullptr; }, 30));
  Guide()->OnClick();
  // The shop is shut before it shows.
  game->Step();
  if (UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::ShopForm))
    UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::ShopForm);
  ASSERT_NE(Guide(), nullptr);
  game->Step(static_cast<int>(GuideForm::ShopWaitTicks * GuideForm::ShopWaitInterval * 60) + 30);
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_FALSE(Stored(GuideEunm::GuideKey_6));
}

// A second start on the same device: the steps done stay done.
class GuideRestart : public ::testing::Test {};

TEST_F(GuideRestart, StepsDoneAreNeverShownAgain) {
  test::TempDir dir;
  {
    test::HarnessOptions options;
    options.dataDir = dir.Str();
    test::GameHarness game(options);
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureMain", 1200));
    GuideService::Instance().StorageGuide(GuideEunm::GuideKey_0, true);
    GuideService::Instance().StorageGuide(GuideEunm::GuideKey_1, true);
    game.Step(2);
    ASSERT_TRUE(game.Shutdown());
  }
  test::HarnessOptions options;
  options.dataDir = dir.Str();
  test::GameHarness game(options);
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureMain", 1200));
  EXPECT_EQ(GuideService::Instance().GetCurGuideKey(), GuideEunm::GuideKey_2);
  GameService::Instance().GameMode = GameMode::MatchMode;
  EXPECT_FALSE(GuideService::Instance().OpenGuide());
}

}  // namespace
}  // namespace Vaskel
