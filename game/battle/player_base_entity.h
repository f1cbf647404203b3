#pragma once
#include <memory>
#include <optional>

#include "battle/base_entity.h"
#include "battle/battle_event_data.h"
#include "battle/game_base.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace Vaskel {

class AIComponent;
class AiRoleController;
class PlayerAnimationComponent;

class PlayerBaseEntityData : public BaseEntityData {
 public:
  PlayerBaseEntityData(int entityId, int typeId, bool isHero, vk::engine::Vec3 pos, int roadIndex)
      : BaseEntityData(entityId, typeId, isHero), OrginPos(pos), RoadIndex(roadIndex) {}
  vk::engine::Vec3 OrginPos{};  // start position
  int RoadIndex = 1;            // 1 the player, 2 … robots
  int CubeIndex = 0;            // cubes advanced at the start
  int MaxMoveIndex = 0;         // cubes advanced when finished
};

// A runner of the hit-brick and stack modes, the player's or a robot's: it walks (or
// smashes, or jumps) to the position it is ordered to, reports its progress, tells the
// mode when it stops, and jogs on or stands when it has finished.
class PlayerBaseEntity : public BaseEntity, public ModeEntity {
 public:
  static constexpr float ArriveDistance = 0.1f;

  ModeEntityKind GetModeEntityKind() const override { return ModeEntityKind::Runner; }
  int ModeRoadIndex() const override { return entityData ? entityData->RoadIndex : 0; }
  bool ModeIsHero() const override { return IsHero(); }
  int ModeHeroId() const override { return HeroId; }
  bool ModeArriveEnd() const override { return ArriveEnd(); }
  void ModePlayWin() override;

  void OnEventHandle(const void* sender, const vk::fw::GameEventArgs& e);
  void SetPlayerSkin();
  void OnMove(float elapseSeconds);
  void OnResetMainCamera(float realElapseSeconds);
  void SendRankData();
  void ShowWin();

  bool IsCanMove() const { return isCanMove_; }
  bool IsMoving() const { return isMoving_; }
  vk::engine::Vec3 TargetPos() const { return targetPos; }
  void TargetPos(vk::engine::Vec3 value) {
    targetPos = value;
    isCanMove_ = true;
  }
  bool ArriveEnd() const { return arriveEnd_; }

  std::shared_ptr<PlayerBaseEntityData> entityData;
  AIComponent* aiComponent = nullptr;
  PlayerAnimationComponent* animationComponent = nullptr;
  AiRoleController* aiRoleController = nullptr;
  vk::engine::Vec3 cameraOffect{};
  std::optional<PlayerPosData> curPosData;
  float moveSpeed = 2;
  int cubeIndex = 0;
  int wordIndex = 0;
  int HeroId = 0;
  vk::engine::Vec3 targetPos{};

 protected:
  void OnShow(const vk::engine::UserData& userData) override;
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  bool PlayBlocked() const;
  // The x of the cube the last order named; false while that cube has not appeared.
  bool AimAtCube();
  void PlayMoveAnimation();
  void PlayStopAnimation();

  bool isCanMove_ = false;
  bool isMoving_ = false;
  bool arriveEnd_ = false;
  bool winShown_ = false;
  bool awaitingCube_ = false;  // an order named a cube that is still being shown
  vk::engine::TweenHandle winTween_;
};

}  // namespace Vaskel
