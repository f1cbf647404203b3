#pragma once
#include <memory>

#include "engine/math.h"
#include "engine/routine.h"
#include "entity/entity.h"
#include "entity/entity_data.h"
#include "framework/event_pool.h"
#include "ui/growth/scene_map_data.h"
#include "ui/growth/target_behaviour.h"

namespace Vaskel {

class SceneBaseController;
class SceneChildController;
class SceneSmallSchoolController;

class SceneEntityData : public EntityData {
 public:
  explicit SceneEntityData(int typeId = 6001) : EntityData(typeId) {}
  int stage = 1;  // the growth stage when the scene was shown
};

// How each growth stage lives, declared once: its setting ("Scene/<place>") and route
// set ("MapData/<place>"), which figure lives there, how fast it walks, and the gold
// each arrival pays.
struct SceneStageSetting {
  const char* place;
  bool kindergarten;  // the small child (no desk) rather than the schoolchild
  float moveSpeed;
  int sleepGold, playGold, studyGold;
};

// The little 3D scene behind the growth screen: the child walks along authored routes
// between its bed, its toy corner and (from primary school on) its desk, plays what it
// does there and earns a little gold on every arrival, up to the day's cap.
class SceneEntity : public Entity {
 public:
  static constexpr int ArriveSoundId = 1008;
  static constexpr int SleepSoundId = 1006;
  static constexpr float InitialMoveSpeed = 0.1f;
  static constexpr float ArriveDistance = 0.001f;
  static constexpr float TurnRate = 4;
  static constexpr int WaitMinSeconds = 8, WaitMaxSeconds = 11;
  static constexpr const char* DayCapHint = "今天的金币领完啦";

  static const SceneStageSetting* StageSetting(int stage);

  std::shared_ptr<SceneEntityData> roleEntityData;
  SceneMapData* SceneMapData_ = nullptr;
  SceneChildController* ChildernController = nullptr;
  SceneSmallSchoolController* SmallSchoolController = nullptr;
  vk::engine::ObjectRef TargetTransform;
  bool isBorn = false;
  bool IsCanMove = false;
  SceneMapItem* TargetArea = nullptr;
  int StepIndex = 0;
  float MoveSpeed = InitialMoveSpeed;

  TargetBehaviour mTargetBehaviour() const { return mtargetBehaviour; }
  // Sends the child to `value` (nothing when it is the current destination or there is
  // no route set); without a route between the two places the child stays idle and a
  // new destination is chosen later.
  void SetTargetBehaviour(TargetBehaviour value);
  void OnStageChange(int stage);
  // The stage whose setting is shown (the last one a stage change applied).
  int AppliedStage() const { return appliedStage_; }
  // Gold the last arrival paid (after the day's cap).
  int LastArrivalGold() const { return lastArrivalGold_; }
  // One frame of walking; the entity manager calls it through OnUpdate.
  void WalkStep(float deltaSeconds);

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnShow(const vk::engine::UserData& userData) override;
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  void Arrive();
  void PayArrival();
  vk::engine::Vec3 RewardPosition() const;
  void StartRoutine(bool firstRun);
  void StopRoutine();
  vk::engine::Routine DestinationRoutine(bool firstRun);
  SceneBaseController* Figure() const;

  TargetBehaviour mtargetBehaviour = TargetBehaviour::Sleep;
  int appliedStage_ = 0;
  int lastArrivalGold_ = 0;
  vk::engine::RoutineHandle routine_{};
  vk::fw::SubscriptionId subscription_{};
  bool subscribed_ = false;
};

}  // namespace Vaskel
