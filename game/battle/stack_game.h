#pragma once
#include <set>

#include "battle/game_base.h"
#include "engine/math.h"
#include "engine/timer.h"

namespace Vaskel {

class GroundEntity;

// The stack mode: the player and one robot each build a tower, one block per letter
// of the verse answered right, while water rises around both: it waits 5 seconds,
// rises 3 units, waits again. The first runner on its last block wins for its side.
// The child loses when their head is 2.5 units under the water; a robot that deep
// drops out and climbs no more, and the child still has to finish the tower to win.
class StackGame : public GameBase {
 public:
  static constexpr int GroundTypeId = 1002;
  static constexpr int MarkerTypeId = 1005;
  static constexpr double WaterWaitSeconds = 5;
  static constexpr float WaterRise = 3;
  static constexpr float WaterSpeed = 0.5f;  // share of the way left covered per second
  static constexpr float WaterArrived = 0.1f;
  static constexpr float DrownDepth = 2.5f;

  StackGame() : GameBase(Vaskel::GameMode::StackMode) {}
  ~StackGame() override;
  Vaskel::GameMode GameMode() const override { return Vaskel::GameMode::StackMode; }

  void ResetData() override;
  void InitLevelData() override;
  void Shutdown() override;
  void Update(float elapseSeconds, float realElapseSeconds) override;
  void AddCubes(const CreatePlayerData& data, int cubeAssetId) override;
  void CreateCube(int cubeAssetId, bool isHero, int cubeIndex, int roadIndex, const std::string& up,
                  const std::string& down, vk::engine::Vec3 pos, int groundType) override;
  void EndGame(const PlayerPosData& data) override;
  void GameStart() override;
  bool RoadInPlay(int road) const override;

  void CreatePlayer(const CreatePlayerData& data) override;
  void CreateGround();
  void OnWaterMove(float elapseSeconds);
  void WaterMoveCountdown();

  GroundEntity* Ground() const;
  bool WaterTimerRunning() const { return static_cast<bool>(mWarterMoveTime); }

  vk::engine::Vec3 mWarterTargetPos{};
  vk::engine::TimerId mWarterMoveTime{};
  int mGroundEntity = 0;  // entity id of the ground whose water rises; 0 before play

 protected:
  bool UsesStackEvents() const override { return true; }

 private:
  void CancelWaterTimer();
  bool drowning_ = false;
  std::set<int> drownedRoads_;  // robots' roads that went under the water
};

}  // namespace Vaskel
