#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "framework/setting.h"
#include "profile/player_service.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_slider.h"
#include "framework/event_pool.h"
#include "framework/ui.h"
#include "harness/game_harness.h"
#include "startup/game_entry.h"
#include "ui/home_form.h"
#include "ui/player_head.h"
#include "data/gm_player_exp_info.h"
#include "framework/data_table.h"
#include "battle/hint_data.h"
#include "ui/hint_form.h"
#include "ui/scroll_list.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

using vk::engine::SceneObject;

// ---- Timed utilities on a bare engine: the numbers are the test's own.

class ProbeForm : public UGuiForm {
 public:
  using UGuiForm::OnInit;
  using UGuiForm::OnOpen;
};

struct TimedFixture : ::testing::Test {
  void SetUp() override {
    auto& scene = engine.GetScene();
    auto* root = scene.CreateObject("Probe");
    // JumpNumber is given the path "Label", so this name and its place directly under the form's
    // object both matter.
    auto* label = scene.CreateObject("Label", root);
    text = label->AddComponent<vk::engine::Text>();
    group = root->AddComponent<vk::engine::CanvasGroup>();
    slider = scene.CreateObject("Slider", root)->AddComponent<vk::engine::Slider>();
    form = root->AddComponent<ProbeForm>();
    // No form manager runs here, so the test makes the call itself, after the objects the form
    // works on exist.
    form->OnInit({});
    // A frame has passed, as in the game, so the clock knows the frame time.
    Frame();
  }
  void Frame(int n = 1) {
    // Fixed steps of 1/60 s turn frame counts into times: 15 frames are 0.25 s and 60 are one
    // second.
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }

  vk::engine::Engine engine;
  vk::engine::Text* text = nullptr;
  vk::engine::CanvasGroup* group = nullptr;
  vk::engine::Slider* slider = nullptr;
  ProbeForm* form = nullptr;
};

TEST_F(TimedFixture, JumpNumberWithoutTimeShowsTheEndAtOnce) {
  for (float time : {0.0f, -1.0f}) {
    // Clears the "250" left by the first pass, so the second cannot succeed on old text.
    text->text = "?";
    form->JumpNumber("Label", 10, 250, time);
    EXPECT_EQ(text->text, "250") << time;
  }
}

TEST_F(TimedFixture, JumpNumberCountsOverItsTimeAndEndsOnTheEnd) {
  struct Case {
    int start, end;
  };
  // One case counts up by 120 / 60 = 2 a frame, the other down by 240 / 60 = 4, so the checks
  // below must hold for both signs.
  for (Case c : {Case{0, 120}, Case{300, 60}}) {
    SCOPED_TRACE(std::to_string(c.start) + "->" + std::to_string(c.end));
    form->JumpNumber("Label", c.start, c.end, 1.0f);  // two per frame at 60 frames a second
    // The first step shows at once, a little way from the start towards the end.
    const int first = std::stoi(text->text);
    // The product is positive only if the first step went towards the end: from 300 to 60, a first
    // value of 296 gives -4 × -240 = 960. A text still at the start gives 0 and fails.
    EXPECT_GT((first - c.start) * (c.end - c.start), 0);
    EXPECT_LE(std::abs(first - c.start), std::abs(c.end - c.start) / 30);
    const int step = (c.end - c.start) / 60;
    Frame(29);
    const int half = std::stoi(text->text);
    // With the step shown at once, 29 frames make about 30 of 60 steps: near 60 when counting 0 to
    // 120, and near 180 from 300 to 60. Two steps of slack allow for rounding and frame timing.
    EXPECT_NEAR(half, c.start + (c.end - c.start) / 2, std::abs(step) * 2);
    // 69 frames in all, nine more than the count needs, so it has ended before the next case
    // writes to the same label.
    Frame(40);
    EXPECT_EQ(text->text, std::to_string(c.end));
    Frame(5);
    EXPECT_EQ(text->text, std::to_string(c.end)) << "the count must stop on the end";
  }
}

TEST_F(TimedFixture, FadeAndSmoothWithoutTimeSetTheTargetAtOnce) {
  for (float duration : {0.0f, -0.5f}) {
    // Both values are put back for each duration; otherwise the second pass would start on the
    // targets.
    group->alpha = 1;
    slider->SetValue(0);
    UIExtension::FadeToAlpha(*form, *group, 0.25f, duration);
    UIExtension::SmoothValue(*form, *slider, 0.75f, duration);
    // No frame has run since the calls, so the targets must have been set inside them.
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
  }
}

TEST_F(TimedFixture, FadeAndSmoothMoveLinearlyAndReachTheTargetExactly) {
  group->alpha = 1;
  slider->SetValue(0.2f);
  UIExtension::FadeToAlpha(*form, *group, 0, 0.5f);
  UIExtension::SmoothValue(*form, *slider, 1, 1.0f);
  Frame(15);  // 0.25 s
  // Halfway through its 0.5 s the fade is at 0.5. The slider is a quarter through its second: 0.2
  // + 0.8 × 0.25 = 0.4.
  EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
  EXPECT_NEAR(slider->Value(), 0.4f, 0.03f);
  Frame(17);  // past 0.5 s: the fade has set its target exactly
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // 32 frames have now run, about 0.53 s, so the slider should be near 0.63 while the fade has
  // already ended.
  EXPECT_NEAR(slider->Value(), 0.2f + 0.8f * 32 / 60, 0.03f);
  Frame(30);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  // Both have ended: nothing moves a value set afterwards.
  group->alpha = 0.9f;
  slider->SetValue(0.1f);
  Frame(10);
  EXPECT_FLOAT_EQ(group->alpha, 0.9f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
}

TEST_F(TimedFixture, BusyFlagTakesOnceUntilReleasedOrReopened) {
  EXPECT_TRUE(form->TryTakeBusy());
  EXPECT_FALSE(form->TryTakeBusy());
  EXPECT_TRUE(form->IsBusy());
  form->ReleaseBusy();
  EXPECT_TRUE(form->TryTakeBusy());
  // The flag is still held from the line above, so this shows that opening clears it without a
  // release.
  form->OnOpen({});
  EXPECT_FALSE(form->IsBusy());
  EXPECT_TRUE(form->canClick);
  EXPECT_FALSE(form->IsLeave());
}

// ---- The real game: forms in groups and taps on the home screen.

constexpr const char* kLoading = "Builtin/UI/UI Form Instances/UI Group - Third/LoadingScreen";
// A scene path, valid only while the form sits in the First group under this object name. Tests
// append child names to reach buttons and cards.
constexpr const char* kHome = "Builtin/UI/UI Form Instances/UI Group - First/HomeForm(Clone)";

struct HomeScreen : ::testing::Test {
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
  std::vector<vk::fw::UIForm*> Forms(UIFormId id) {
    auto forms = UIExtension::GetUIForms(*GameEntry::UI(), id);
    return forms ? *forms : std::vector<vk::fw::UIForm*>{};
  }
  std::vector<std::string> DialogTexts() {
    std::vector<std::string> texts;
    for (auto* form : Forms(UIFormId::MsgDialog))
      if (auto* line = form->Object()->FindDescendant("messageText"))
        texts.push_back(line->GetComponent<vk::engine::Text>()->text);
    return texts;
  }
  // The card of entry `index`, scrolled into view.
  std::string Card(int index) {
    const std::string path = std::string(kHome) + "/Content/mList/Content/" + std::to_string(index);
    // Always scrolled: the card after the last one in view is built already, off screen.
    home->List()->ScrollToEntry(index);
    game.Step(2);
    return path;
  }

  GameHarness game;
  HomeForm* home = nullptr;
};

TEST_F(HomeScreen, FormsStackByGroupAndPlace) {
  auto* ui = GameEntry::UI();
  ASSERT_TRUE(UIExtension::OpenUIForm(*ui, UIFormId::SettingForm).has_value());
  ASSERT_TRUE(UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, std::string("一")).has_value());
  ASSERT_TRUE(UIExtension::OpenUIForm(*ui, UIFormId::HintForm, HintData(HintType::Combo, "2", {}, false)).has_value());
  ASSERT_TRUE(UIExtension::OpenUIForm(*ui, UIFormId::HintForm, HintData(HintType::AddGold, "+3", {}, false)).has_value());
  game.Step(3);

  struct Seen {
    std::string name;
    int group, place, depth;
  };
  std::vector<Seen> seen;
  for (const char* groupName : {"First", "Second", "Third"}) {
    auto* group = ui->GetUIGroup(groupName);
    ASSERT_NE(group, nullptr);
    // The group's own canvas sits a whole group step above the one below.
    auto* groupCanvas = group->Root()->GetComponent<vk::engine::Canvas>();
    ASSERT_NE(groupCanvas, nullptr);
    EXPECT_EQ(groupCanvas->sortingOrder, 10000 * group->Depth()) << groupName;
    for (auto* form : group->GetAllUIForms()) {
      auto* logic = dynamic_cast<UGuiForm*>(form->Logic());
      ASSERT_NE(logic, nullptr) << form->UIFormAssetName();
      EXPECT_EQ(logic->Depth(),
                logic->OriginalDepth() + 10000 * group->Depth() + 100 * form->DepthInUIGroup())
          << form->UIFormAssetName();
      // Every canvas inside the form moved with it.
      std::vector<vk::engine::Canvas*> canvases;
      form->Object()->GetComponentsInChildren(canvases, true);
      for (auto* canvas : canvases) EXPECT_GE(canvas->sortingOrder, logic->Depth()) << form->UIFormAssetName();
      seen.push_back({form->UIFormAssetName(), group->Depth(), form->DepthInUIGroup(), logic->Depth()});
    }
  }
  ASSERT_GE(seen.size(), 5u);  // home, settings, a dialog, two hints
  // Places in a group are distinct, and any form of a higher group draws above every
  // form of a lower one.
  for (size_t a = 0; a < seen.size(); ++a)
    for (size_t b = 0; b < seen.size(); ++b) {
      if (a == b) continue;
      if (seen[a].group == seen[b].group) {
        EXPECT_NE(seen[a].place, seen[b].place) << seen[a].name;
      }
      if (seen[a].group > seen[b].group) {
        EXPECT_GT(seen[a].depth, seen[b].depth) << seen[a].name << " " << seen[b].name;
      }
    }
  // The form opened last draws above the one opened first.
  auto dialogs = Forms(UIFormId::MsgDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  auto depthOf = [](vk::fw::UIForm* f) { return dynamic_cast<UGuiForm*>(f->Logic())->Depth(); };
  vk::fw::UIForm* gold = nullptr;
  for (auto* f : Forms(UIFormId::HintForm))
    if (dynamic_cast<HintForm*>(f->Logic())->Data().hintType == HintType::AddGold) gold = f;
  ASSERT_NE(gold, nullptr);
  EXPECT_GT(depthOf(gold), depthOf(dialogs[0]));

  // A closed form gives its place back: the one left keeps its group depth.
  UIExtension::CloseUIForm(*ui, dialogs[0]->Logic());
  game.Step(2);
  EXPECT_TRUE(Forms(UIFormId::MsgDialog).empty());
  auto* logic = dynamic_cast<UGuiForm*>(gold->Logic());
  EXPECT_EQ(logic->Depth(), logic->OriginalDepth() + 20000 + 100 * gold->DepthInUIGroup());
}

// Messages never pile up: the newest line replaces the one before, whichever form
// shows it, and a message goes with the screen it was shown over.
TEST_F(HomeScreen, OnlyTheNewestMessageShowsAndItGoesWithItsScreen) {
  auto* ui = GameEntry::UI();
  auto infoHints = [&] {
    std::vector<std::string> texts;
    for (auto* f : Forms(UIFormId::HintForm))
      if (auto* hint = dynamic_cast<HintForm*>(f->Logic()); hint && hint->Visible() && hint->Data().hintType == HintType::Info)
        texts.push_back(hint->Data().hintStr);
    return texts;
  };
  UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, std::string("一"));
  UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, std::string("二"));
  game.Step(2);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{"二"});
  UIExtension::OpenUIForm(*ui, UIFormId::HintForm, HintData(HintType::Info, "三", {}, false));
  game.Step(2);
  EXPECT_TRUE(DialogTexts().empty());
  EXPECT_EQ(infoHints(), std::vector<std::string>{"三"});

  // Over the settings screen, then the settings close: the message closes with them,
  // while one shown over the home screen stays.
  ASSERT_TRUE(UIExtension::OpenUIForm(*ui, UIFormId::SettingForm).has_value());
  game.Step(2);
  UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, std::string("四"));
  game.Step(2);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{"四"});
  UIExtension::CloseUIForm(*ui, UIFormId::SettingForm);
  game.Step(2);
  EXPECT_TRUE(DialogTexts().empty());
  UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, std::string("五"));
  game.Step(2);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{"五"});

  // A line of text over a reward rising in the middle (the growth screen's "+30")
  // starts clear of it, and they rise apart.
  UIExtension::OpenUIForm(*ui, UIFormId::HintForm, HintData(HintType::AddGold, "+30", {0, 0, 0}, false));
  game.Step(2);
  UIExtension::OpenUIForm(*ui, UIFormId::HintForm, HintData(HintType::Info, "钻石不足", {}, false));
  for (int frame = 0; frame < 60; frame += 10) {
    game.Step(10);
    vk::engine::Rect gold{}, info{};
    for (auto* f : Forms(UIFormId::HintForm)) {
      auto* hint = dynamic_cast<HintForm*>(f->Logic());
      if (!hint || !hint->Visible()) continue;
      const char* group = hint->Data().hintType == HintType::AddGold ? "GoldGroup" : "InfoGroup";
      auto* rect = f->Object()->FindDescendant(group)->GetComponent<vk::engine::RectTransform>();
      (hint->Data().hintType == HintType::AddGold ? gold : info) = rect->GetScreenRect();
    }
    ASSERT_FALSE(vk::engine::IsEmpty(gold));
    ASSERT_FALSE(vk::engine::IsEmpty(info));
    EXPECT_TRUE(vk::engine::IsEmpty(vk::engine::Intersect(gold, info))) << frame;
  }
}

TEST_F(HomeScreen, LockedCardAndPracticeCardAnswerWithADialogAndStartNothing) {
  int starts = 0;
  GameEntry::Event()->Subscribe<GameStateChangeEventArgs>([&](const void*, const GameStateChangeEventArgs& e) {
    if (e.gameState == GameState::StartGame) ++starts;
  });
  ASSERT_TRUE(game.Tap(Card(1)));  // needs level 3
  game.Step(3);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{"未解锁！"});
  game.Step(80);  // the dialog goes by itself after 1.2 s
  EXPECT_TRUE(DialogTexts().empty());

  // After the modes, the practice card: with nothing due it says so and starts nothing.
  const int practice = static_cast<int>(home->ConfigData().size());
  ASSERT_TRUE(game.Tap(Card(practice)));
  game.Step(3);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{"打错的拼音来这里复习"});
  game.Step(80);

  // Then the lesson card, the last: no card only says "coming soon".
  EXPECT_EQ(home->List()->ChildCount(), practice + 2);
  game.Step(30);
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::GameForm));
}

TEST_F(HomeScreen, DoubleTapsOnTheHomeButtonsActOnce) {
  auto* ui = GameEntry::UI();
  const std::string setting = std::string(kHome) + "/Content/TopBar/BtnSetting";
  ASSERT_TRUE(game.Tap(setting));
  ASSERT_TRUE(game.Tap(setting));
  game.Step(5);
  EXPECT_EQ(Forms(UIFormId::SettingForm).size(), 1u);
  UIExtension::CloseUIForm(*ui, UIFormId::SettingForm);
  game.Step(2);

  const std::string shop = std::string(kHome) + "/Content/BtnShop";
  ASSERT_TRUE(game.Tap(shop));
  ASSERT_TRUE(game.Tap(shop));
  game.Step(5);
  EXPECT_EQ(Forms(UIFormId::ShopForm).size(), 1u);
  EXPECT_FALSE(UIExtension::HasUIForm(*ui, UIFormId::HomeForm));
}

// A new player is level 0 with a row of its own: an empty bar that fills.
TEST_F(HomeScreen, NewPlayersHeadStartsEmptyAndFills) {
  auto* head = game.GetEngine().GetScene().Find(std::string(kHome) + "/Content/TopBar/mHead");
  ASSERT_NE(head, nullptr);
  auto text = [&](const char* name) { return head->FindDescendant(name)->GetComponent<vk::engine::Text>()->text; };
  auto bar = [&] { return head->FindDescendant("mProBg")->GetTransform().LocalPosition().x; };
  const int need = GameEntry::DataTable()->GetDataTable<GMPlayerExpInfo>()->GetDataRow(0)->Exp;
  EXPECT_EQ(text("mLevelTF"), "Lv:0");
  EXPECT_EQ(text("mProTF"), "0/" + std::to_string(need));
  EXPECT_FLOAT_EQ(bar(), -PlayerHead::BarWidth) << "empty";
  PlayerService::Instance().SetExp(need / 2);
  game.Step(3);
  EXPECT_EQ(text("mProTF"), std::to_string(need / 2) + "/" + std::to_string(need));
  EXPECT_GT(bar(), -PlayerHead::BarWidth);
  EXPECT_LT(bar(), 0);
}

// The big start button plays on: the mode of the last battle at its level, the match
// on a first run or when the last mode is locked now; two quick taps start one battle.
TEST_F(HomeScreen, StartButtonStartsTheModePlayedLast) {
  std::vector<int> starts;
  GameEntry::Event()->Subscribe<GameStateChangeEventArgs>([&](const void*, const GameStateChangeEventArgs& e) {
    if (e.gameState != GameState::StartGame) return;
    const int* mode = std::any_cast<int>(&e.UserData);
    starts.push_back(mode ? *mode : 0);
  });
  auto& service = GameService::Instance();
  auto* setting = GameEntry::Setting();
  auto* user = PlayerService::Instance().UserData();
  ASSERT_TRUE(setting && user);
  struct Case {
    int stored, playerLevel, expected;
  };
  // Pursuit opens at player level 3.
  for (const Case& c : {Case{0, 0, 1}, Case{2, 5, 2}, Case{2, 0, 1}, Case{9, 5, 1}}) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << " level " << c.playerLevel);
    if (c.stored)
      setting->SetInt(GameService::LastModeKey, c.stored);
    else
      setting->RemoveSetting(GameService::LastModeKey);
    user->SetPlayerLevel(c.playerLevel);
    EXPECT_EQ(static_cast<int>(service.LastPlayedMode()), c.stored >= 1 && c.stored <= 4 ? c.stored : 1);
    starts.clear();
    // A fresh home screen shows the card it plays on.
    UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::HomeForm);
    game.Step(2);
    UIExtension::OpenUIForm(*GameEntry::UI(), UIFormId::HomeForm, false);
    game.Step(10);
    starts.clear();  // the opening's own start notice carries no mode
    auto* home = dynamic_cast<HomeForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::HomeForm));
    ASSERT_NE(home, nullptr);
    home->OnBtnStartGameClick();
    home->OnBtnStartGameClick();  // the button is disarmed for a moment after a tap
    game.Step(12);
    ASSERT_EQ(starts, std::vector<int>{c.expected});
    EXPECT_EQ(static_cast<int>(service.GameMode), c.expected);
    game.Step(60);
    EXPECT_TRUE(game.StepUntilProcedure("ProcedureBattle", 120));
    // Home again for the next case, as the back key's leave does.
    GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::BackToMain, vk::engine::UserData(true)));
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 600));
    game.Step(60);
  }
  EXPECT_EQ(setting->GetInt(GameService::LastModeKey, 0), 1) << "a battle stores its mode";
}

// The card in view is the one 开始 means: an open mode brought into view starts, a
// locked one says why, starts nothing, and brings the mode to play on into view.
TEST_F(HomeScreen, StartPlaysTheCardInViewAndALockedOneSaysWhy) {
  std::vector<int> starts;
  GameEntry::Event()->Subscribe<GameStateChangeEventArgs>([&](const void*, const GameStateChangeEventArgs& e) {
    if (e.gameState != GameState::StartGame) return;
    const int* mode = std::any_cast<int>(&e.UserData);
    starts.push_back(mode ? *mode : 0);
  });
  game.Step(10);
  EXPECT_EQ(home->CardInView(), 0) << "a new player's match card";
  home->List()->ScrollToEntry(1);  // pursuit, locked below level 3
  game.Step(2);
  ASSERT_EQ(home->CardInView(), 1);
  home->OnBtnStartGameClick();
  game.Step(3);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{"等级3解锁该模式，先玩上次的吧"});
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(home->CardInView(), 0);

  PlayerService::Instance().UserData()->SetPlayerLevel(5);
  game.Step(40);  // the start button re-arms
  home->List()->ScrollToEntry(1);
  game.Step(2);
  home->OnBtnStartGameClick();
  game.Step(12);
  EXPECT_EQ(starts, std::vector<int>{2});
}

}  // namespace
}  // namespace Vaskel::test
