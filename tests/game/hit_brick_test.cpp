#include <cmath>

#include "battle/hit_brick_game.h"
#include "battle/map_entity.h"
#include "battle/level_entity.h"
#include "battle/player_animation_component.h"
#include "battle/anim_component.h"
#include "engine/animation.h"
#include "entity/entity_extension.h"
#include "game/block_battle_fixture.h"
#include "profile/player_service.h"

namespace Vaskel::test {
namespace {

class HitBrickTest : public BlockBattleTest {
 protected:
  void StartNiHao(const std::string& spell = "ni|hao", std::optional<float> robots = 0.0f) {
    UseLevel<GMLevelInfo3>(GameMode::HitBrickMode, "你好", spell);
    ASSERT_NO_FATAL_FAILURE(Start(GameMode::HitBrickMode, robots));
  }
  bool StepUntilStopped(int road, int maxFrames = 10 * 60) {
    return StepUntil([&] { return Runner(road) && !Runner(road)->IsCanMove() && !Runner(road)->IsMoving(); },
                     maxFrames);
  }
};

TEST_F(HitBrickTest, BricksOfTwoSyllablesLeaveAGapAndTheFinishLineStandsPastThem) {
  // A mark emptied syllable lays no brick and no gap of its own; the characters stay
  // in step with the syllables left.
  bool first = true;
  for (const std::string spell : {"ni|hao", "ni|，|hao"}) {
    SCOPED_TRACE(spell);
    if (first)
      StartNiHao(spell);
    else
      Again<GMLevelInfo3>(GameMode::HitBrickMode, "你好", spell);  // "again" lays a fresh road
    first = false;
    auto* game = Game();
    EXPECT_EQ(game->wordList, (std::vector<std::string>{"ni", "hao"}));
    EXPECT_EQ(game->MaxMoveIndex, 4);
    for (int road = 1; road <= 5; ++road) {
      SCOPED_TRACE("road " + std::to_string(road));
      auto cubes = Cubes(road);
      ASSERT_EQ(cubes.size(), 5u);
      const int index[] = {0, 1, 3, 4, 5};
      const float x[] = {0, 0.7f, 2.1f, 2.8f, 3.5f};
      for (size_t i = 0; i < cubes.size(); ++i) {
        ASSERT_NE(cubes[i], nullptr);
        EXPECT_EQ(cubes[i]->CubeIndex, index[i]);
        EXPECT_NEAR(cubes[i]->CachedTransform().Position().x, x[i], 1e-4);
      }
    }
    auto player = Cubes(1);
    EXPECT_EQ(player[0]->entityData->DownWord, "你");
    EXPECT_EQ(player[2]->entityData->DownWord, "好");
    EXPECT_EQ(player[3]->entityData->DownWord, "");
    ASSERT_EQ(game->mArrivalEntitys.size(), 1u);
    EXPECT_NEAR(Logic<ArrivalEntity>(game->mArrivalEntitys[0])->CachedTransform().Position().x, 3.91f, 1e-4);
    EXPECT_NEAR(HitBrickGame::FinishLineX(4, 2), 3.91f, 1e-4);
    EXPECT_EQ(game->mGroundEntitys.size(), 1u);
  }
}

TEST_F(HitBrickTest, ARightWordSmashesItsBricksOnTheWayAndTheLastWordEndsTheBattle) {
  StartNiHao();
  auto* runner = Runner(1);
  ASSERT_NE(runner, nullptr);
  EXPECT_NEAR(runner->CachedTransform().Position().x, -1.0f, 1e-4);
  auto cubes = Cubes(1);
  Submit("NI");  // the box sends what was typed; case does not matter
  ASSERT_TRUE(StepUntil([&] { return runner->IsMoving(); }, 10));
  ASSERT_TRUE(StepUntilStopped(1));
  EXPECT_NEAR(runner->CachedTransform().Position().x, 0.7f, 1e-4);
  EXPECT_EQ(runner->cubeIndex, 1);
  EXPECT_EQ(cubes[0]->cubeType, CubeType::Trigger);
  EXPECT_EQ(cubes[1]->cubeType, CubeType::Trigger);
  EXPECT_NE(cubes[2]->cubeType, CubeType::Trigger) << "the next word's bricks wait";
  EXPECT_TRUE(states.empty() || states.back() == GameState::Resume);

  Submit("hao");
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 10 * 60));
  EXPECT_EQ(runner->cubeIndex, 4);
  EXPECT_GE(runner->CachedTransform().Position().x, 3.4f);
  for (auto* c : cubes) EXPECT_EQ(c->cubeType, CubeType::Trigger);
  EXPECT_EQ(Count(GameState::CompleteSuccess), 1);
  EXPECT_EQ(ends.back().mRank, 1);
  EXPECT_FLOAT_EQ(ends.back().mAccuracy, 1.0f);
  EXPECT_EQ(keyboardHidden, 1);

  // The runner jogs three or four units on, once, and the smashed bricks go away.
  Step(3 * 60);
  const float jog = runner->CachedTransform().Position().x - 3.5f;
  EXPECT_TRUE(std::fabs(jog - 3) < 0.15f || std::fabs(jog - 4) < 0.15f) << jog;
  for (auto* c : cubes) EXPECT_FALSE(c->Available()) << "hidden two seconds after the smash";
  // A word after the end changes nothing.
  Submit("hao");
  Step(60);
  EXPECT_EQ(ends.size(), 1u);
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 6 * 60));
  EXPECT_EQ(results[0].place, 1);
}

TEST_F(HitBrickTest, ThePlayersPlaceCountsTheRobotsAlreadyFinished) {
  StartNiHao();
  Order(2, 5);  // two robots run their whole road
  Order(3, 5);
  ASSERT_TRUE(StepUntil([&] { return Runner(2)->ArriveEnd() && Runner(3)->ArriveEnd(); }, 10 * 60));
  Submit("ni");
  ASSERT_TRUE(StepUntilStopped(1));
  Submit("hao");
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 10 * 60));
  EXPECT_EQ(Count(GameState::CompleteFail), 1);
  EXPECT_EQ(Count(GameState::CompleteSuccess), 0);
  EXPECT_EQ(ends[0].mRank, 3);
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 60));
  EXPECT_EQ(results[0].place, 3);
  // The robots' own arrivals never decided the battle.
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(HitBrickTest, AWrongWordCostsTheFirstTryCreditOfOneWord) {
  struct Case {
    std::vector<std::string> words;
    float accuracy;
  };
  const Case cases[] = {
      {{"ni", "hao"}, 1.0f},
      {{"no", "ni", "hao"}, 0.5f},         // the first word loses its credit
      {{"no", "no", "ni", "hao"}, 0.0f},  // the second wrong word costs the next word's
      {{"ni", "ha", "hao"}, 0.5f},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    ends.clear();
    if (first)
      StartNiHao();
    else
      Again<GMLevelInfo3>(GameMode::HitBrickMode, "你好", "ni|hao");
    first = false;
    for (const auto& w : c.words) {
      Submit(w);
      StepUntilStopped(1);
    }
    ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 10 * 60));
    EXPECT_FLOAT_EQ(ends[0].mAccuracy, c.accuracy);
  }
}

TEST_F(HitBrickTest, RobotsTypeLetterByLetterAndRunOnlyFromStanding) {
  StartNiHao("ni|hao", 1.0f);
  std::vector<std::pair<int, bool>> orders;  // frame, robot was standing
  int frame = 0;
  auto sub = GameEntry::Event()->Subscribe<NewPlayerEventArgs>([&](const void*, const NewPlayerEventArgs& e) {
    const auto* o = std::any_cast<PlayerPosData>(&e.UserData);
    // The runner takes the order first (it subscribed first) but starts moving only
    // on its next frame.
    if (o && o->RoadIndex == 2) orders.push_back({frame, !Runner(2)->IsMoving()});
  });
  for (; frame < 10 * 60 && !Runner(2)->ArriveEnd(); ++frame) Step();
  GameEntry::Event()->Unsubscribe(sub);
  ASSERT_EQ(orders.size(), 2u) << "one order per word";
  for (const auto& [at, standing] : orders) EXPECT_TRUE(standing) << "order at frame " << at;
  // "ni" needs two right draws, 15 frames apart; "hao" three, after the run.
  EXPECT_GE(orders[1].first - orders[0].first, 3 * 15);
  EXPECT_EQ(Runner(2)->cubeIndex, 4);
  EXPECT_TRUE(ends.empty()) << "a robot's arrival does not end the battle";
}

TEST_F(HitBrickTest, RankReportsNameTheRunnersHeroes) {
  StartNiHao("ni|hao", 1.0f);
  Submit("ni");
  Step(30);
  const auto* player = GameService::Instance().FindRankData(1);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->HeroId, Runner(1)->HeroId);
  EXPECT_EQ(Runner(1)->HeroId, PlayerService::Instance().UserData()->mCurHeroId);
  ASSERT_TRUE(StepUntil([&] { return GameService::Instance().FindRankData(2)->HeroId != 0; }, 3 * 60));
  EXPECT_EQ(GameService::Instance().FindRankData(2)->HeroId, Runner(2)->HeroId);
  EXPECT_NE(Runner(2)->HeroId, Runner(1)->HeroId);
}

TEST_F(HitBrickTest, ARunnerHiddenMidAttackTakesNoSwingOrJogIntoItsNextBattle) {
  StartNiHao();
  auto* runner = Runner(1);
  Submit("ni");
  ASSERT_TRUE(StepUntil([&] { return runner->IsMoving(); }, 10));
  ASSERT_TRUE(runner->animationComponent && runner->animationComponent->Attacking());
  auto* anim = runner->Owner().GetComponentInChildren<AnimComponent>(true);
  ASSERT_NE(anim, nullptr);
  ASSERT_TRUE(static_cast<bool>(anim->GetAnimator()->onStateEnd));
  runner->ShowWin();  // the jog's tween runs too
  GameEntry::Entity()->HideEntity(runner->Id());
  EXPECT_FALSE(static_cast<bool>(anim->GetAnimator()->onStateEnd)) << "the swing loop ends with the hide";
  const auto at = runner->CachedTransform().Position();
  Step(90);
  EXPECT_EQ(runner->CachedTransform().Position(), at) << "the jog ends with the hide";
}

TEST_F(HitBrickTest, ARaceThenAHitBrickBattleGetTheirOwnLogicFromThePool) {
  // A match race first: its runners and cubes share the block battle's assets.
  auto& service = GameService::Instance();
  service.GameMode = GameMode::MatchMode;
  EntityExtension::ShowMapEntity<MapEntity>(*GameEntry::Entity(), std::make_shared<MapEntityData>(901));
  Step(6);
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(1)));
  ASSERT_TRUE(StepUntil([&] { return LevelEntity::Instance() && service.gameState == GameState::Resume; }, 10 * 60));
  for (const auto& letter : LevelEntity::Instance()->Letters(1)) {
    GameEntry::Event()->Fire(nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, letter));
    Step(15);
  }
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 15 * 60));
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::BackToMain, vk::engine::UserData(true)));
  Step(2);
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 600));
  EXPECT_EQ(game.ProcedureHistory().back(), "ProcedureOnceAgain");
  EXPECT_GT(GameEntry::Entity()->GetEntityGroup("Wall")->PooledInstanceCount(), 0) << "the race's cubes wait in the pool";

  results.clear();
  StartNiHao();
  for (int road = 1; road <= 5; ++road) {
    ASSERT_NE(Runner(road), nullptr) << "road " << road;
    for (auto* cube : Cubes(road)) ASSERT_NE(cube, nullptr) << "a brick with a brick's logic";
  }
  Submit("ni");
  ASSERT_TRUE(StepUntilStopped(1));
  Submit("hao");
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 10 * 60));
  EXPECT_EQ(results[0].place, 1);
}

TEST(HitBrickRules, LevelRowOfAShortTable) {
  struct Case {
    int level, rows, want;
  };
  for (const auto& c : {Case{3, 10, 3}, Case{10, 10, 10}, Case{5, 1, 1}, Case{2, 0, 1}}) {
    EXPECT_EQ(GameBase::LevelRowId(c.level, c.rows), c.want) << c.level << " of " << c.rows;
  }
  vk::engine::Random::Seed(5);
  for (int i = 0; i < 50; ++i) {
    const int id = GameBase::LevelRowId(11, 10);
    EXPECT_GE(id, 1);
    EXPECT_LT(id, 10);
  }
}

}  // namespace
}  // namespace Vaskel::test
