#include <gtest/gtest.h>

#include <set>

#include "battle/battle_events.h"
#include "profile/ui_change_event_args.h"

using namespace Vaskel;

namespace {

TEST(BattleEventsTest, EveryEventTypeHasItsOwnIdSharedByItsInstances) {
  const std::set<int> ids = {GameStateChangeEventArgs::EventId, GameUIChangeEventArgs::EventId,
                             GameKeyboardChangeEventArgs::EventId, NewStackGameEventArgs::EventId,
                             NewCubeEventArgs::EventId,         NewPlayerEventArgs::EventId,
                             UIChangeEventArgs::EventId};
  // A set drops equal values, so two event types sharing an id would leave fewer than seven.
  EXPECT_EQ(ids.size(), 7u);
  GameStateChangeEventArgs a(GameState::StartGame, 3), b(GameState::BackToMain);
  EXPECT_EQ(a.Id(), b.Id());
  EXPECT_EQ(std::any_cast<int>(a.UserData), 3);
  // An event made without user data holds an empty std::any, so a receiver can ask has_value
  // before casting.
  EXPECT_FALSE(b.UserData.has_value());
  NewCubeEventArgs cube(NewCubeType::ActiveCube, CubeSendData{2, 4, true});
  EXPECT_EQ(cube.Id(), NewCubeEventArgs::EventId);
  EXPECT_NE(cube.Id(), NewPlayerEventArgs(NewPlayerType::ChangePos).Id());
}

TEST(BattleEventsTest, CreateFillsThePayload) {
  auto rank = GameUIChangeEventArgs::Create(GameUIChangeType::Rank, GameRankData{.PlayerId = 2, .Name = "2", .Score = 0, .distance = 0, .StepIndex = 0, .TotalSteps = 0, .Rank = 0, .HeroId = 0});
  EXPECT_EQ(rank.RankData.PlayerId, 2);
  auto key = GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, "ü");
  EXPECT_EQ(key.KeyboardOutValue, "ü");
  // A move whose MoveNum was not set still counts as one step; a value of 3 gives three.
  PlayerPosData move;
  EXPECT_EQ(move.Steps(), 1);
  move.MoveNum = 3;
  EXPECT_EQ(move.Steps(), 3);
}

}  // namespace
