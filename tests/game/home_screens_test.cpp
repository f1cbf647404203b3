#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/battle_events.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_slider.h"
#include "framework/setting.h"
#include "framework/sound.h"
#include "framework/ui.h"
#include "harness/game_harness.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "ui/currency_ui_node.h"
#include "ui/home_form.h"
#include "ui/loading_form.h"
#include "ui/player_head.h"
#include "ui/scroll_list.h"
#include "audio/sound_extension.h"
#include "audio/speech_service.h"
#include "learning/tone_display.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

constexpr const char* kLoading = "Builtin/UI/UI Form Instances/UI Group - Third/LoadingScreen";
// The form is an instance made at run time and its object name ends in "(Clone)"; without the
// suffix the lookup would miss it.
constexpr const char* kHome = "Builtin/UI/UI Form Instances/UI Group - First/HomeForm(Clone)";

vk::engine::SceneObject* Find(GameHarness& game, const std::string& path) {
  return game.GetEngine().GetScene().Find(path);
}

TEST(LoadingScreen, SliderRunsOverTheLoadingTimeAndLiftsOnlyOverAnOpenHome) {
  GameHarness game;
  ASSERT_TRUE(game.Ok());
  game.Step(2);
  auto* loading = LoadingForm::That();
  ASSERT_NE(loading, nullptr);
  const float time = GameEntry::GmConfig()->LoadingTime;
  // Half way through the loading time the bar is half full, whatever the preload does.
  game.Step(static_cast<int>(time * 60 / 2) - 2);
  EXPECT_NEAR(loading->Progress(), 0.5f, 0.03f);
  EXPECT_EQ(LoadingForm::ProgressText(0.5f), "疯狂加载中50%....");
  auto reachedMain = [&] {
    const auto& h = game.ProcedureHistory();
    return std::find(h.begin(), h.end(), "ProcedureMain") != h.end();
  };
  bool homeBeforeMain = false;
  float fullestWithoutHome = 0;
  for (int i = 0; i < 600 && !reachedMain(); ++i) {
    homeBeforeMain |= UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm);
    if (!UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm))
      fullestWithoutHome = std::max(fullestWithoutHome, loading->Progress());
    game.Step();
  }
  EXPECT_FALSE(homeBeforeMain);
  EXPECT_LE(fullestWithoutHome, LoadingForm::WaitingShare);
  game.Step(static_cast<int>(time * 60));
  EXPECT_FLOAT_EQ(loading->Progress(), 1.0f);
  EXPECT_TRUE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm));
  // Registration not yet confirmed: the play button replaces the bar.
  EXPECT_FALSE(loading->Lifted());
  ASSERT_TRUE(game.Tap(std::string(kLoading) + "/Content/PlayBtn"));
  game.Step(10);
  EXPECT_TRUE(loading->Lifted());
  EXPECT_FALSE(Find(game, kLoading)->ActiveSelf());
}

// A bar quicker than the preload stops short of full until the home screen is there:
// a full bar over nothing would tell a child to wait for no reason.
TEST(LoadingScreen, TheBarsLastPartWaitsForTheHomeScreen) {
  HarnessOptions options;
  options.beforeFirstFrame = [](vk::engine::Engine&) {
    if (auto* config = vk::fw::FrameworkRegistry::Get<GMConfigComponent>()) config->LoadingTime = 1.0f / 60;
  };
  GameHarness game(options);
  ASSERT_TRUE(game.Ok());
  game.Step(2);
  auto* loading = LoadingForm::That();
  ASSERT_NE(loading, nullptr);
  int framesWithoutHome = 0;
  for (int i = 0; i < 600 && !UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm); ++i) {
    EXPECT_LE(loading->Progress(), LoadingForm::WaitingShare);
    ++framesWithoutHome;
    game.Step();
  }
  ASSERT_GT(framesWithoutHome, 2);
  ASSERT_TRUE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm));
  game.Step(5);
  EXPECT_FLOAT_EQ(loading->Progress(), 1.0f);
}

TEST(PlayerHead, ExperienceBarRatio) {
  struct Case {
    int exp, needed;
    bool hasRow;
    float ratio;
  };
  // 30 of 120 is a quarter. A needed amount of 0 gives a full bar with or without a row, 500 of
  // 120 is cut to 1 and -4 is raised to 0, so the slider gets a value from 0 to 1.
  for (const Case& c : {Case{30, 120, true, 0.25f}, Case{0, 0, true, 1}, Case{5, 0, false, 1}, Case{500, 120, true, 1},
                        Case{-4, 120, true, 0}, Case{1, 3, true, 1.0f / 3}}) {
    EXPECT_FLOAT_EQ(PlayerHead::ExpRatio(c.exp, c.needed, c.hasRow), c.ratio) << c.exp << "/" << c.needed;
  }
}

struct HomeGame : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain"));
    game.Step(300);
    ASSERT_TRUE(game.Tap(std::string(kLoading) + "/Content/PlayBtn"));
    game.Step(10);
    // Today's check-in, which the home screen opened over it.
    ASSERT_GE(game.CollectDailyCheckin(), 0);
    home = dynamic_cast<HomeForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::HomeForm));
    ASSERT_NE(home, nullptr);
  }
  GameHarness game;
  HomeForm* home = nullptr;
};

TEST_F(HomeGame, CardsShowTheModesAndLockedOnesTheLevelNeeded) {
  auto* list = home->List();
  ASSERT_NE(list, nullptr);
  // The modes, the practice card and the lesson card; no card only says "coming soon".
  EXPECT_EQ(list->ChildCount(), static_cast<int>(home->ConfigData().size()) + 2);
  auto* card1 = Find(game, std::string(kHome) + "/Content/mList/Content/1");
  ASSERT_NE(card1, nullptr);
  auto* value = card1->FindDescendant("mValText")->GetComponent<vk::engine::Text>();
  EXPECT_EQ(value->text, "等级3解锁该模式");
  EXPECT_TRUE(card1->FindDescendant("mLockBox")->ActiveSelf());
  auto* card0 = Find(game, std::string(kHome) + "/Content/mList/Content/0");
  EXPECT_FALSE(card0->FindDescendant("mLockBox")->ActiveSelf());
  EXPECT_EQ(card0->FindDescendant("mPoint")->GetComponent<vk::engine::Text>()->text, "0关");
}

TEST_F(HomeGame, TwoQuickTapsOnACardStartOneBattle) {
  int starts = 0;
  GameEntry::Event()->Subscribe<GameStateChangeEventArgs>([&](const void*, const GameStateChangeEventArgs& e) {
    // A StartGame event without user data is not counted as a battle start.
    if (e.gameState == GameState::StartGame && e.UserData.has_value()) ++starts;
  });
  const std::string card = std::string(kHome) + "/Content/mList/Content/0";
  // Both taps land in one frame, before the first one's battle covers the card.
  ASSERT_TRUE(game.Tap(card));
  ASSERT_TRUE(game.Tap(card));
  // Gives a delayed second start time to show up before the count is read.
  game.Step(30);
  EXPECT_EQ(starts, 1);
}

TEST_F(HomeGame, MusicSwitchIsStoredAndApplied) {
  ASSERT_TRUE(game.Tap(std::string(kHome) + "/Content/TopBar/BtnSetting"));
  game.Step(5);
  const std::string cell = "Builtin/UI/UI Form Instances/UI Group - Second/SettingForm(Clone)/Content/Panel/MusicCell";
  ASSERT_NE(Find(game, cell), nullptr);
  // Music is on at first, so mImage4 is the picture for on and mImage3 the one for off.
  EXPECT_TRUE(Find(game, cell + "/mImage4")->ActiveSelf());
  ASSERT_TRUE(game.Tap(cell));
  game.Step(2);
  // The stored setting, the sound group and the picture have to change together.
  EXPECT_TRUE(GameEntry::Setting()->GetBool(Constant::Setting::MusicMuted, false));
  EXPECT_TRUE(SoundExtension::IsMuted(SoundExtension::MusicGroupName));
  EXPECT_FALSE(Find(game, cell + "/mImage4")->ActiveSelf());
  EXPECT_TRUE(Find(game, cell + "/mImage3")->ActiveSelf());
}

TEST_F(HomeGame, SpeechAndToneSwitchesStartOnAndEachTapTurnsOne) {
  ASSERT_TRUE(game.Tap(std::string(kHome) + "/Content/TopBar/BtnSetting"));
  game.Step(5);
  const std::string panel = "Builtin/UI/UI Form Instances/UI Group - Second/SettingForm(Clone)/Content/Panel/";
  const std::pair<const char*, bool (*)()> switches[] = {{"SpeechCell", &SpeechService::Enabled},
                                                         {"ToneCell", &ToneDisplay::Enabled}};
  for (auto [name, enabled] : switches) {
    SCOPED_TRACE(name);
    const std::string cell = panel + name;
    ASSERT_NE(Find(game, cell), nullptr);
    EXPECT_TRUE(enabled()) << "on for a new player";
    EXPECT_TRUE(Find(game, cell + "/mImage4")->ActiveSelf());
    ASSERT_TRUE(game.Tap(cell));
    game.Step(2);
    EXPECT_FALSE(enabled());
    EXPECT_TRUE(Find(game, cell + "/mImage3")->ActiveSelf());
    EXPECT_FALSE(Find(game, cell + "/mImage4")->ActiveSelf());
    ASSERT_TRUE(game.Tap(cell));
    game.Step(2);
    EXPECT_TRUE(enabled());
  }
  // One switch leaves the other as it was.
  ASSERT_TRUE(game.Tap(panel + "ToneCell"));
  game.Step(2);
  EXPECT_FALSE(ToneDisplay::Enabled());
  EXPECT_TRUE(SpeechService::Enabled());
}

TEST_F(HomeGame, CountUpClimbsInStepsOfTenAndEndsOnTheTotal) {
  auto* node = Find(game, std::string(kHome) + "/Content/TopBar/Currency")->GetComponent<CurrencyUINode>();
  auto* text = Find(game, std::string(kHome) + "/Content/TopBar/Currency/mText_CurrencyNum")
                   ->GetComponent<vk::engine::Text>();
  // The count starts from the number on display: 100 plus 25 in steps of ten passes 110 and 120
  // and must then stop at 125, not 130.
  text->text = "100";
  node->PlayEffect(25);
  std::vector<std::string> seen;
  for (int i = 0; i < 30 && node->CountingUp(); ++i) {
    game.Step();
    if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
  }
  EXPECT_FALSE(node->CountingUp());
  EXPECT_EQ(seen.back(), "125");
  for (const auto& s : seen) EXPECT_LE(std::stoi(s), 125);
}

TEST(ShowNextForm, StripsTheInstanceSuffixOnlyWhenPresent) {
  GameHarness game;
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain"));
  auto* ui = GameEntry::UI();
  // FormDictionary is static and outlives a test, so it is emptied here and again at the end. An
  // entry left over would upset the size checks.
  UIExtension::Init();
  UIExtension::FormDictionary.push_back({static_cast<int>(UIFormId::MsgDialog), "Dlg", std::string("a"), 0});
  UIExtension::FormDictionary.push_back({static_cast<int>(UIFormId::MsgDialog), "Ab", std::string("b"), 0});
  // "Ab" is shorter than the seven characters of "(Clone)", so cutting the suffix without looking
  // for it would run past the start of the name.
  UIExtension::ShowNextForm(*ui, "Ab");  // no suffix: the name itself
  ASSERT_EQ(UIExtension::FormDictionary.size(), 1u);
  EXPECT_EQ(UIExtension::FormDictionary.front().AssetName, "Dlg");
  UIExtension::ShowNextForm(*ui, "Dlg(Clone)");
  EXPECT_TRUE(UIExtension::FormDictionary.empty());
  UIExtension::Init();
}

TEST(SoundExtensionMusic, NoSoundTableMeansNoMusicPlaying) {
  GameHarness game;
  ASSERT_TRUE(game.Ok());
  // Before the preload no table exists.
  EXPECT_FALSE(SoundExtension::PlayMusic(1017).has_value());
  // An id kept after a refused play would claim music that never began.
  EXPECT_FALSE(SoundExtension::MusicSerialId().has_value());
}

}  // namespace
}  // namespace Vaskel::test
