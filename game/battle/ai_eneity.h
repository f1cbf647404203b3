#pragma once
#include <array>
#include <memory>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "entity/entity.h"
#include "entity/entity_data.h"

namespace Vaskel {

class AiMotionController;
class AiRoleController;

class AiEntityData : public EntityData {
 public:
  explicit AiEntityData(int typeId = 0) : EntityData(typeId) {}
  int RoadType = 1;  // 1 the player, 2 to 5 robots
  bool IsAi = false;
  float OffectX = -1;  // start x
};

// A road-race runner, the player's or a robot's: walks to the cube it is given, keeps
// its steps and score, reports its progress twice a second and, on the player's last
// step, decides the race.
class AiEneity : public Entity {
 public:
  static constexpr std::array<int, 10> ScoreLevel{5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
  static constexpr float ArriveDistance = 0.1f;
  static constexpr double ReportInterval = 0.5;
  // A streak of the player's steps ends after this long without a step.
  static constexpr float DoubleHitSeconds = 1;

  bool IsAi() const { return aiEntityData && aiEntityData->IsAi; }
  int RoadType() const { return aiEntityData ? aiEntityData->RoadType : 0; }

  // The next step: ignored once the road is complete.
  void SetNext(vk::engine::Vec3 v);
  int StepIndex() const { return stepIndex; }
  // Scores the step by the streak's length.
  void SetStepIndex(int s);
  int Score() const { return score; }
  bool IsCanMove() const { return isCanMove; }
  void SetIsCanMove(bool value) { isCanMove = value; }
  bool IsMoving() const { return isMoving; }
  void SetIsMoving(bool value);
  vk::engine::Vec3 TargetPos() const { return targetPos; }
  // Reached its last step and stopped there.
  bool Finished() const;
  bool ReportRunning() const;

  void ShowWin();

  std::shared_ptr<AiEntityData> aiEntityData;
  AiMotionController* aiMotionController = nullptr;
  AiRoleController* aiRoleController = nullptr;
  int HeroId = 0;
  bool DoubleHit = false;
  float DoubleHitTime = 0;
  int HitCount = 0;

 protected:
  void OnShow(const vk::engine::UserData& userData) override;
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnDestroy() override;

  bool isCanMove = false;
  bool isMoving = false;
  vk::engine::Vec3 targetPos{};
  int score = 0;
  int stepIndex = 0;

 private:
  int RoadTarget() const;
  void OnArrived();
  void ReportProgress();
  vk::engine::Routine ProgressReport();
  void StopReport();

  vk::engine::RoutineHandle report_;
  vk::engine::TweenHandle winTween_;
};

}  // namespace Vaskel
