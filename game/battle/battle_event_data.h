#pragma once
#include "engine/math.h"

namespace Vaskel {

enum class GameMode { Null = 0, MatchMode = 1, PursuiMode = 2, HitBrickMode = 3, StackMode = 4 };

enum class GameState {
  None = 0,
  StartGame = 1,
  Pause = 2,
  Resume = 3,
  Reborn = 4,
  CompleteSuccess = 5,
  CompleteFail = 6,
  NextLevel = 7,
  BackToMain = 8,
  RestartGame = 9,
};

enum class GroundType { Horizontal = 1, Vertical = 2 };

struct CreatePlayerData {
  int RoadIndex = 0;
  bool IsHero = false;
  vk::engine::Vec3 Position;  // world position of the road's start point
  int groundType = static_cast<int>(GroundType::Horizontal);
};

struct GameEndData {
  GameEndData() = default;
  GameEndData(int rank, float accuracy) : mRank(rank), mAccuracy(accuracy) {}
  int mRank = 0;  // 1 win, 2 loss, or the place in hit-brick
  float mAccuracy = 0;
};

struct CubeSendData {
  int RoadIndex = 0;
  int CubeIndex = 0;
  bool WordResult = false;
};

struct PlayerPosData {
  vk::engine::Vec3 Pos;  // the zero vector means no position is given
  int RoadIndex = 0;
  int CubeIndex = 0;
  int MoveNum = 0;
  // Letters to advance: a move of 0 is a move of one.
  int Steps() const { return MoveNum == 0 ? 1 : MoveNum; }
};

}  // namespace Vaskel
