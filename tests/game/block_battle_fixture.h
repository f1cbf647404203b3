#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/arrival_entity.h"
#include "battle/battle_events.h"
#include "battle/cube_base_entity.h"
#include "battle/game_base.h"
#include "battle/game_service.h"
#include "battle/ground_entity.h"
#include "battle/player_base_entity.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "engine/random.h"
#include "framework/data_table.h"
#include "framework/entity.h"
#include "harness/game_harness.h"
#include "startup/game_entry.h"

namespace Vaskel::test {

// The whole game booted headless, with block battles started as the home screen's
// card starts them, on a level text the test writes into the mode's table.
class BlockBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200));
    stateSub = GameEntry::Event()->Subscribe<GameStateChangeEventArgs>(
        [this](const void*, const GameStateChangeEventArgs& e) {
          states.push_back(e.gameState);
          if (const auto* end = std::any_cast<GameEndData>(&e.UserData)) ends.push_back(*end);
        });
    uiSub = GameEntry::Event()->Subscribe<GameUIChangeEventArgs>([this](const void*, const GameUIChangeEventArgs& e) {
      if (e.gameUIChangeType == GameUIChangeType::HideKeyBoard) ++keyboardHidden;
      if (e.gameUIChangeType == GameUIChangeType::ShowVerse)
        if (const auto* d = std::any_cast<CubeSendData>(&e.UserData)) verse.push_back(*d);
    });
    GameService::ResultListener = [this](const GameResult& r) { results.push_back(r); };
  }
  void TearDown() override {
    GameService::ResultListener = nullptr;
    if (auto* events = GameEntry::Event()) {
      events->Unsubscribe(stateSub);
      events->Unsubscribe(uiSub);
    }
  }

  void Step(int frames = 1) { game.Step(frames); }
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // A level of the mode's table with this text, made the mode's level.
  template <class Row>
  void UseLevel(GameMode mode, const std::string& text, const std::string& spell) {
    auto* table = GameEntry::DataTable()->GetDataTable<Row>();
    ASSERT_NE(table, nullptr);
    const int id = table->Count() + 1;
    std::string error;
    ASSERT_TRUE(table->AddDataRow("\t" + std::to_string(id) + "\t\t" + text + "\t" + spell, error)) << error;
    GameService::Instance().SetGameLevel(mode, id);
  }

  // The card's start: the mode, then StartGame; steps until play begins. A robot
  // rate (0 holds them, 1 makes every draw right) is fixed for the battle when given.
  void Start(GameMode mode, std::optional<float> robotRate = 0.0f) {
    vk::engine::Random::Seed(3);
    auto& service = GameService::Instance();
    service.GameMode = mode;
    GameEntry::Event()->Fire(nullptr,
                             GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(static_cast<int>(mode))));
    ASSERT_TRUE(StepUntil([&] { return service.gameState == GameState::Pause && Game(); }, 120));
    FixRobots(robotRate);
    ASSERT_TRUE(StepUntil([&] { return service.gameState == GameState::Resume; }, 6 * 60)) << "play never began";
  }
  // The settlement's "again" on a level with this text.
  template <class Row>
  void Again(GameMode mode, const std::string& text, const std::string& spell, std::optional<float> robotRate = 0.0f) {
    UseLevel<Row>(mode, text, spell);
    auto& service = GameService::Instance();
    GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
    ASSERT_TRUE(StepUntil([&] { return service.gameState == GameState::Pause; }, 120));
    FixRobots(robotRate);
    ASSERT_TRUE(StepUntil([&] { return service.gameState == GameState::Resume; }, 6 * 60)) << "play never began";
  }
  void FixRobots(std::optional<float> rate) {
    if (!rate) return;
    auto& service = GameService::Instance();
    service.mCurLevelRate = *rate;
    service.mRateChosen = true;
  }

  GameBase* Game() const { return GameService::Instance().CurrentGame(); }
  template <class T>
  T* Logic(int id) const {
    auto* e = GameEntry::Entity()->GetEntity(id);
    return e ? dynamic_cast<T*>(e->Logic()) : nullptr;
  }
  PlayerBaseEntity* Runner(int road) const {
    for (int id : Game()->PlayerEntitys)
      if (auto* r = Logic<PlayerBaseEntity>(id); r && r->entityData && r->entityData->RoadIndex == road) return r;
    return nullptr;
  }
  std::vector<CubeBaseEntity*> Cubes(int road) const {
    std::vector<CubeBaseEntity*> out;
    auto it = Game()->RoadCubes.find(road);
    if (it == Game()->RoadCubes.end()) return out;
    for (int id : it->second) out.push_back(Logic<CubeBaseEntity>(id));
    return out;
  }
  void Submit(const std::string& word) {
    GameEntry::Event()->Fire(nullptr, NewStackGameEventArgs(NewStackGameType::InputWord, vk::engine::UserData(word)));
    Step();
  }
  void Order(int road, int moveNum) {
    PlayerPosData order;
    order.RoadIndex = road;
    order.MoveNum = moveNum;
    GameEntry::Event()->Fire(nullptr, NewPlayerEventArgs(NewPlayerType::ChangePos, vk::engine::UserData(order)));
  }
  int Count(GameState s) const {
    int n = 0;
    for (auto seen : states) n += seen == s;
    return n;
  }

  GameHarness game;
  vk::fw::SubscriptionId stateSub{}, uiSub{};
  std::vector<GameState> states;
  std::vector<GameEndData> ends;
  std::vector<GameResult> results;
  std::vector<CubeSendData> verse;
  int keyboardHidden = 0;
};

}  // namespace Vaskel::test
