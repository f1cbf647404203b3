#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_base.h"
#include "battle/game_service.h"
#include "battle/ground_entity.h"
#include "battle/player_base_entity.h"
#include "battle/stack_game.h"
#include "engine/input_system.h"
#include "engine/random.h"
#include "engine/ui_rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "framework/entity.h"
#include "framework/setting.h"
#include "harness/game_harness.h"
#include "startup/game_entry.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr int kSecond = 60;
constexpr const char* kLoadingPlay = "Builtin/UI/UI Form Instances/UI Group - Third/LoadingScreen/Content/PlayBtn";

// The whole game booted headless, played by taps on the home screen and the HUD's
// keys only. The mode cards of the block modes open at higher player levels; the debug
// build opens them from the start, as a child who has come that far sees them.
class BlockModesE2E : public ::testing::Test {
 protected:
  BlockModesE2E() : game(Options()) {}

  static HarnessOptions Options() {
    HarnessOptions o;
    o.debugCheat = true;
    return o;
  }

  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    game.Step();
    sub = GameEntry::Event()->Subscribe<GameStateChangeEventArgs>(
        [this](const void*, const GameStateChangeEventArgs& e) {
          states.push_back(e.gameState);
          if (const auto* end = std::any_cast<GameEndData>(&e.UserData)) ends.push_back(*end);
        });
    GameService::ResultListener = [this](const GameResult& r) { results.push_back(r); };
    ASSERT_TRUE(TapWhenShown(kLoadingPlay, 30 * kSecond));
    ASSERT_TRUE(WaitFor([] { return UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm); }, 15 * kSecond));
    game.Step(30);
    // The day's calendar comes up over the home screen first.
    ASSERT_GE(game.CollectDailyCheckin(), 0);
  }
  void TearDown() override {
    GameService::ResultListener = nullptr;
    if (auto* events = GameEntry::Event()) events->Unsubscribe(sub);
  }

  bool WaitFor(const std::function<bool()>& ready, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (ready()) return true;
      game.Step();
    }
    return ready();
  }
  bool Shown(const std::string& path) {
    auto* o = game.GetEngine().GetScene().Find(path);
    return o && o->ActiveInHierarchy();
  }
  bool TapWhenShown(const std::string& path, int maxFrames = 10 * kSecond) {
    if (!WaitFor([&] { return Shown(path); }, maxFrames) || !game.Tap(path)) return false;
    game.Step();
    return true;
  }
  std::string PathIn(UIFormId id, const std::string& name) {
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), id);
    auto* o = form ? form->Owner().FindDescendant(name) : nullptr;
    return o ? o->Path() : std::string();
  }
  bool Saw(GameState s) const {
    for (auto seen : states)
      if (seen == s) return true;
    return false;
  }
  int Count(GameState s) const {
    int n = 0;
    for (auto seen : states) n += seen == s;
    return n;
  }

  // Taps the mode's card on the home screen and waits until play begins.
  bool StartFromHome(GameMode mode) {
    const std::string card =
        PathIn(UIFormId::HomeForm, "mList") + "/Content/" + std::to_string(static_cast<int>(mode) - 1);
    // The later cards lie to the right, off the screen: the child swipes them in.
    for (int swipe = 0; swipe < 12 && !OnScreen(card); ++swipe) Swipe(800, 1000, 550);
    if (!OnScreen(card)) ADD_FAILURE() << "card " << card << " never swiped into view";
    if (!TapWhenShown(card)) {
      ADD_FAILURE() << "card " << card << " not tapped";
      return false;
    }
    return WaitFor([this] { return Saw(GameState::Resume); }, 15 * kSecond);
  }
  bool OnScreen(const std::string& path) {
    auto* o = game.GetEngine().GetScene().Find(path);
    auto* rt = o ? o->GetComponent<vk::engine::RectTransform>() : nullptr;
    if (!rt) return false;
    auto r = rt->GetScreenRect();
    return r.x >= 0 && r.x + r.width <= 1080;
  }
  void Swipe(float fromX, float y, float toX) {
    auto& input = game.GetEngine().Service<vk::engine::InputSystem>();
    input.PointerDown(0, fromX, y);
    game.Step();
    // Slowly, so the list stops where the finger lifts.
    for (int k = 1; k <= 30; ++k) {
      input.PointerMove(0, fromX + (toX - fromX) * k / 30, y);
      game.Step();
    }
    game.Step(10);
    input.PointerUp(0, toX, y);
    game.Step(60);
  }
  // One key of the HUD's keyboard, then the rest of `gap` frames.
  bool Key(const std::string& name, int gap) {
    const std::string path = PathIn(UIFormId::GameForm, "Key_" + name);
    if (path.empty() || !game.Tap(path)) return false;
    game.Step(gap);
    return true;
  }
  GameBase* Current() const { return GameService::Instance().CurrentGame(); }
  std::vector<PlayerBaseEntity*> Runners() const {
    std::vector<PlayerBaseEntity*> out;
    for (int id : Current()->PlayerEntitys)
      if (auto* e = GameEntry::Entity()->GetEntity(id))
        if (auto* r = dynamic_cast<PlayerBaseEntity*>(e->Logic())) out.push_back(r);
    return out;
  }
  bool RobotsFinished() const {
    int done = 0, robots = 0;
    for (auto* r : Runners())
      if (!r->IsHero()) {
        ++robots;
        done += r->ArriveEnd();
      }
    return robots > 0 && done == robots;
  }
  // The battle settled once, with this outcome and place, and the settlement opened.
  void ExpectSettled(GameState outcome, int place, GameMode mode, int storedLevel) {
    const GameState other = outcome == GameState::CompleteSuccess ? GameState::CompleteFail : GameState::CompleteSuccess;
    EXPECT_EQ(Count(outcome), 1);
    EXPECT_EQ(Count(other), 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].place, place);
    EXPECT_EQ(StoredLevel(mode), storedLevel);
    EXPECT_TRUE(SettlementShown());
  }
  bool SettlementShown() {
    return WaitFor([] { return UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::SettlementForm); }, kSecond);
  }
  int StoredLevel(GameMode mode) const {
    return GameEntry::Setting()->GetInt(GameService::GameLevelKey(mode), 0);
  }

  GameHarness game;
  vk::fw::SubscriptionId sub{};
  std::vector<GameState> states;
  std::vector<GameEndData> ends;
  std::vector<GameResult> results;
};

class HitBrickE2E : public BlockModesE2E {
 protected:
  // Types each syllable of the level at `gap` frames a key and submits it.
  bool TypeWords(int gap) {
    for (const auto& word : Current()->wordList) {
      for (char c : word)
        if (!Key(std::string(1, c), gap)) return false;
      if (!Key("Enter", gap)) return false;
    }
    return true;
  }
};

TEST_F(HitBrickE2E, EachSyllableTypedRightWinsPlaceOneAndStoresTheNextLevel) {
  vk::engine::Random::Seed(1);
  ASSERT_TRUE(StartFromHome(GameMode::HitBrickMode));
  ASSERT_EQ(GameService::Instance().GameMode, GameMode::HitBrickMode);
  ASSERT_EQ(StoredLevel(GameMode::HitBrickMode), 1);
  // Four keys a second, as in the match's win: no robot can type and run seven letters
  // that fast, whatever its draws.
  ASSERT_TRUE(TypeWords(15));
  ASSERT_TRUE(WaitFor([this] { return !results.empty(); }, 20 * kSecond)) << "never settled";
  ExpectSettled(GameState::CompleteSuccess, 1, GameMode::HitBrickMode, 2);
  EXPECT_FLOAT_EQ(results[0].accuracy, 100.0f);
}

TEST_F(HitBrickE2E, WaitingUntilEveryRobotHasFinishedLosesAtPlaceFive) {
  vk::engine::Random::Seed(1);
  ASSERT_TRUE(StartFromHome(GameMode::HitBrickMode));
  // Robots a good deal quicker than a first level's, so the wait stays short.
  GameService::Instance().mCurLevelRate = 0.5f;
  GameService::Instance().mRateChosen = true;
  ASSERT_TRUE(WaitFor([this] { return RobotsFinished(); }, 60 * kSecond)) << "the robots never finished";
  EXPECT_FALSE(Saw(GameState::CompleteFail)) << "the battle waits for the player";
  ASSERT_TRUE(TypeWords(15));
  ASSERT_TRUE(WaitFor([this] { return !results.empty(); }, 20 * kSecond)) << "never settled";
  ExpectSettled(GameState::CompleteFail, 5, GameMode::HitBrickMode, 1);  // a lost level is played again
}

class StackE2E : public BlockModesE2E {
 protected:
  // The verse's letters on the HUD's keys, marks left out (they answer themselves).
  bool TypeVerse(int gap, size_t count = SIZE_MAX) {
    size_t typed = 0;
    for (const auto& word : Current()->wordList)
      for (char c : word) {
        if (!std::isalpha(static_cast<unsigned char>(c))) continue;
        if (typed++ == count) return true;
        if (!Key(std::string(1, c), gap)) return false;
      }
    return true;
  }
  PlayerBaseEntity* Runner(bool hero) const {
    for (auto* r : Runners())
      if (r->IsHero() == hero) return r;
    return nullptr;
  }
  float WaterY() const {
    auto* ground = static_cast<StackGame*>(Current())->Ground();
    return ground && ground->Water() ? ground->Water()->GetTransform().Position().y : 0;
  }
};

TEST_F(StackE2E, AVerseAnsweredRightWinsBeforeTheWaterComes) {
  vk::engine::Random::Seed(1);
  ASSERT_TRUE(StartFromHome(GameMode::StackMode));
  ASSERT_EQ(StoredLevel(GameMode::StackMode), 1);
  ASSERT_TRUE(TypeVerse(30));
  ASSERT_TRUE(WaitFor([this] { return !results.empty(); }, 20 * kSecond)) << "never settled";
  ExpectSettled(GameState::CompleteSuccess, 1, GameMode::StackMode, 2);
  EXPECT_FLOAT_EQ(results[0].accuracy, 100.0f);
  EXPECT_LT(WaterY(), Runner(true)->CachedTransform().Position().y + StackGame::DrownDepth);
}

TEST_F(StackE2E, AnIdlePlayerDrowns) {
  vk::engine::Random::Seed(1);
  ASSERT_TRUE(StartFromHome(GameMode::StackMode));
  ASSERT_TRUE(WaitFor([this] { return !results.empty(); }, 60 * kSecond)) << "never settled";
  EXPECT_GE(WaterY(), Runner(true)->CachedTransform().Position().y + StackGame::DrownDepth) << "drowned, not outrun";
  ExpectSettled(GameState::CompleteFail, 2, GameMode::StackMode, 1);
}

TEST_F(StackE2E, TheRobotDrowningFirstLeavesTheChildToFinishTheTower) {
  vk::engine::Random::Seed(1);
  ASSERT_TRUE(StartFromHome(GameMode::StackMode));
  // A robot that never answers, so it is the one left standing in the water.
  GameService::Instance().mCurLevelRate = 0;
  GameService::Instance().mRateChosen = true;
  ASSERT_TRUE(TypeVerse(30, 5));
  ASSERT_TRUE(WaitFor([this] { return !Current()->RoadInPlay(2); }, 40 * kSecond)) << "the robot never went under";
  EXPECT_TRUE(results.empty()) << "five letters and a drowned robot are no win";
  // The rest of the verse, the first five letters being done.
  size_t typed = 0;
  for (const auto& word : Current()->wordList)
    for (char c : word) {
      if (!std::isalpha(static_cast<unsigned char>(c)) || typed++ < 5) continue;
      ASSERT_TRUE(Key(std::string(1, c), 30));
    }
  ASSERT_TRUE(WaitFor([this] { return !results.empty(); }, 60 * kSecond)) << "never settled";
  ExpectSettled(GameState::CompleteSuccess, 1, GameMode::StackMode, 2);
  EXPECT_FLOAT_EQ(results[0].accuracy, 100.0f);
}

}  // namespace
}  // namespace Vaskel
