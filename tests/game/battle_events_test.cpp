#include <gtest/gtest.h>

#include <set>

#include "battle/battle_events.h"
#include "ui/ui_change_event_args.h"

using namespace Vaskel;

namespace {

TEST(BattleEventsTest, EveryEventTypeHasItsOwnIdSharedByItsInstances) {
  const std::set<int> ids = {GameStateChangeEventArgs::EventId, GameUIChangeEventArgs::EventId,
                             GameKeyboardChangeEventArgs::EventId, NewStackGameEventArgs::EventId,
                             NewCubeEventArgs::EventId,         NewPlayerEventArgs::EventId,
                             UIChangeEventArgs::EventId};
  EXPECT_EQ(ids.size(), 7u);
  GameStateChangeEventArgs a(GameState::StartGame, 3), b(GameState::BackToMain);
  EXPECT_EQ(a.Id(), b.Id());
  EXPECT_EQ(std::any_cast<int>(a.UserData), 3);
  EXPECT_FALSE(b.UserData.has_value());
  NewCubeEventArgs cube(NewCubeType::ActiveCube, CubeSendData{2, 4, true});
  EXPECT_EQ(cube.Id(), NewCubeEventArgs::EventId);
  EXPECT_NE(cube.Id(), NewPlayerEventArgs(NewPlayerType::ChangePos).Id());
}

TEST(BattleEventsTest, CreateFillsThePayload) {
  auto rank = GameUIChangeEventArgs::Create(GameUIChangeType::Rank, GameRankData{.PlayerId = 2, .Name = "2"});
  EXPECT_EQ(rank.RankData.PlayerId, 2);
  auto key = GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, "ü");
  EXPECT_EQ(key.KeyboardOutValue, "ü");
  EXPECT_EQ(PlayerPosData{.MoveNum = 0}.Steps(), 1);
  EXPECT_EQ(PlayerPosData{.MoveNum = 3}.Steps(), 3);
}

}  // namespace
