#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/hit_brick_game.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "engine/input_system.h"
#include "engine/screen.h"
#include "engine/ui_rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "harness/form_driver.h"
#include "harness/game_harness.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/back_key.h"
#include "ui/game_form.h"
#include "ui/guide_eunm.h"
#include "ui/guide_form.h"
#include "ui/guide_service.h"
#include "ui/loading_form.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

constexpr int kFramesPerSecond = 60;

// A new family's first minutes, played from start-up on the virtual clock by taps on
// the screen's controls and keys of the computer's keyboard only.
class FirstRaces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.PassToHome());
    GameEntry::Event()->Subscribe<GameStateChangeEventArgs>(
        [this](const void*, const GameStateChangeEventArgs& e) { states.push_back(e.gameState); });
    GameService::ResultListener = [this](const GameResult& r) { results.push_back(r); };
  }
  void TearDown() override { GameService::ResultListener = nullptr; }

  bool Saw(GameState s) const { return std::find(states.begin(), states.end(), s) != states.end(); }
  GuideForm* Guide() {
    auto* form = dynamic_cast<GuideForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GuideForm));
    return form && form->Visible() ? form : nullptr;
  }
  bool Open(UIFormId id) { return UIExtension::HasUIForm(*GameEntry::UI(), id); }
  // What a child sees of the guide: its dimming layer, its tip, a copied key, its hand.
  bool AnyOfTheGuideShows() {
    auto* guide = Guide();
    if (!guide) return false;
    for (const char* part : {"MaskImg", "mPanelTips", "mClickBtn", "finger"})
      if (auto* o = guide->GetObject(part); o && o->ActiveInHierarchy()) return true;
    auto* copies = guide->GetObject("AddNode");
    return copies && !copies->Children().empty();
  }
  void Key(const std::string& key) { game.GetEngine().Service<vk::engine::InputSystem>().KeyPress(key); }

  GameHarness game;
  FormDriver screen{game};
  std::vector<GameState> states;
  std::vector<GameResult> results;
};

TEST_F(FirstRaces, ANewPlayerWhoHesitatesFifteenSecondsThenTypesSlowlyWinsTheFirstRace) {
  ASSERT_TRUE(screen.Tap(UIFormId::HomeForm, "BtnStart"));
  ASSERT_TRUE(screen.WaitFor([this] { return Saw(GameState::Resume) && Guide(); }, 20 * kFramesPerSecond));
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_0);
  const auto letters = LevelEntity::Instance()->Letters(1);
  ASSERT_EQ(letters.size(), 2u) << "level 1, 一 yi";
  // The child looks for the key a long while: the robots wait at the start with them.
  game.Step(15 * kFramesPerSecond);
  for (const AiEneity* runner : LevelEntity::Instance()->Runners()) {
    if (!runner->IsAi()) continue;
    EXPECT_EQ(runner->StepIndex(), 0) << "robot on road " << runner->RoadType();
  }
  // Then 0.4 letters a second on the computer's keyboard.
  for (const auto& letter : letters) {
    Key(letter);
    game.Step(static_cast<int>(kFramesPerSecond / 0.4));
  }
  ASSERT_TRUE(screen.WaitFor([this] { return Saw(GameState::CompleteSuccess) || Saw(GameState::CompleteFail); },
                             10 * kFramesPerSecond));
  EXPECT_TRUE(Saw(GameState::CompleteSuccess));
  game.Step(2);
  // The finish shows "第一名！" with nothing of the guide over it.
  EXPECT_FALSE(AnyOfTheGuideShows());
  EXPECT_TRUE(screen.Shown(UIFormId::GameForm, "EffectRribbon"));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::SettlementForm, 10 * kFramesPerSecond));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].place, 1);
  EXPECT_TRUE(GuideService::Instance().GetStorageGuide(GuideEunm::GuideKey_0));
  EXPECT_TRUE(GuideService::Instance().GetStorageGuide(GuideEunm::GuideKey_1));
}

TEST_F(FirstRaces, AFirstHitBrickRaceTypedOnTheComputersKeyboardIsFinishedAndTheGuideGoes) {
  // A child who has played the match races up to the hit-brick card's level.
  for (const char* done : {GuideEunm::GuideKey_0, GuideEunm::GuideKey_1})
    GuideService::Instance().StorageGuide(done, true);
  PlayerService::Instance().UserData()->SetPlayerLevel(6);
  // The child swipes the carousel to the hit-brick card, one card at a time, and taps it.
  auto* content = game.GetEngine().GetScene().Find(screen.PathIn(UIFormId::HomeForm, "mList") + "/Content");
  ASSERT_NE(content, nullptr);
  auto& input = game.GetEngine().Service<vk::engine::InputSystem>();
  const float width = game.GetEngine().Service<vk::engine::Screen>().Size().x;
  const float y = game.GetEngine().Service<vk::engine::Screen>().Size().y / 2;  // on the cards
  auto centred = [&]() -> vk::engine::SceneObject* {
    auto* o = content->FindChild("2");
    if (!o || !o->ActiveInHierarchy()) return nullptr;
    const auto r = o->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
    return std::abs(r.x + r.width / 2 - width / 2) < width / 4 ? o : nullptr;
  };
  for (int swipe = 0; swipe < 4 && !centred(); ++swipe) {
    input.PointerDown(0, width * 0.75f, y);
    for (int i = 1; i <= 10; ++i) {
      game.Step();
      input.PointerMove(0, width * (0.75f - 0.05f * static_cast<float>(i)), y);
    }
    game.Step();
    input.PointerUp(0, width * 0.25f, y);
    game.Step(60);
  }
  auto* card = centred();
  ASSERT_NE(card, nullptr) << "the hit-brick card came into view";
  ASSERT_TRUE(game.Tap(card->Path()));
  ASSERT_TRUE(screen.WaitFor([this] { return Saw(GameState::Resume) && Guide(); }, 20 * kFramesPerSecond));
  EXPECT_EQ(Guide()->Keys(), GuideEunm::GuideKey_2);
  auto* brick = dynamic_cast<HitBrickGame*>(GameService::Instance().CurrentGame());
  ASSERT_NE(brick, nullptr);
  const std::vector<std::string> words = brick->wordList;
  ASSERT_FALSE(words.empty());
  for (size_t w = 0; w < words.size(); ++w) {
    SCOPED_TRACE(words[w]);
    for (char c : words[w]) {
      Key(std::string(1, c));
      game.Step(20);
      if (w == 0 && Guide()) {
        // The hand follows the box: the next letter, or submit once the word is whole.
        auto* pointed = Guide()->Highlighted();
        ASSERT_NE(pointed, nullptr);
        const std::string typed = dynamic_cast<GameForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GameForm))->InputStr;
        const std::string next = typed.size() < words[0].size() ? std::string(1, words[0][typed.size()]) : GameForm::EnterKey;
        EXPECT_EQ(pointed->Name(), GameForm::KeyName(next));
      }
    }
    Key("Return");
    game.Step(40);
    if (w == 0) {
      EXPECT_EQ(Guide(), nullptr) << "the first word sent from the computer's keyboard ends the guide";
      EXPECT_TRUE(GuideService::Instance().GetStorageGuide(GuideEunm::GuideKey_2));
    }
  }
  ASSERT_TRUE(screen.WaitFor([this] { return Saw(GameState::CompleteSuccess) || Saw(GameState::CompleteFail); },
                             60 * kFramesPerSecond));
  EXPECT_TRUE(Saw(GameState::CompleteSuccess));
  EXPECT_FALSE(AnyOfTheGuideShows());
  ASSERT_TRUE(screen.WaitForForm(UIFormId::SettlementForm, 15 * kFramesPerSecond));
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.back().place, 1);
}

// The back key on every screen: the quit question on home, each sub-screen left for
// home, the race's question (and its pause button), the settlement's home at once.
TEST_F(FirstRaces, BackIsTheSameOnEveryScreen) {
  auto back = [this] {
    game.GetEngine().Service<vk::engine::InputSystem>().Back();
    game.Step(5);
  };
  auto question = [this] { return screen.TextIn(UIFormId::PauseForm, "Question"); };
  back();
  EXPECT_EQ(question(), BackKey::QuitQuestion);
  back();
  EXPECT_FALSE(Open(UIFormId::PauseForm));
  for (auto [button, form] : {std::pair{"BtnShop", UIFormId::ShopForm}, std::pair{"BtnGrow", UIFormId::GrowForm},
                              std::pair{"BtnSetting", UIFormId::SettingForm}}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(screen.Tap(UIFormId::HomeForm, button));
    ASSERT_TRUE(screen.WaitForForm(form, 120));
    game.Step(10);
    back();
    ASSERT_TRUE(screen.WaitForFormGone(form, 120));
    ASSERT_TRUE(screen.WaitForForm(UIFormId::HomeForm, 120));
    EXPECT_FALSE(Open(UIFormId::PauseForm));
  }
  ASSERT_TRUE(screen.Tap(UIFormId::HomeForm, "BtnStart"));
  ASSERT_TRUE(screen.WaitFor([this] { return Saw(GameState::Resume); }, 20 * kFramesPerSecond));
  game.Step(2);
  ASSERT_TRUE(screen.Tap(UIFormId::GameForm, "BtnPause"));
  EXPECT_EQ(question(), BackKey::LeaveRaceQuestion);
  back();  // no, go on
  EXPECT_FALSE(Open(UIFormId::PauseForm));
  back();
  EXPECT_EQ(question(), BackKey::LeaveRaceQuestion);
  ASSERT_TRUE(screen.Tap(UIFormId::PauseForm, "BtnNo"));
  for (const auto& letter : LevelEntity::Instance()->Letters(1)) {
    Key(letter);
    game.Step(30);
  }
  ASSERT_TRUE(screen.WaitForForm(UIFormId::SettlementForm, 15 * kFramesPerSecond));
  game.Step(2);
  back();
  ASSERT_TRUE(screen.WaitForForm(UIFormId::HomeForm, 120));
  EXPECT_FALSE(Open(UIFormId::SettlementForm));
}

}  // namespace
}  // namespace Vaskel::test
