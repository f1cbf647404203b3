#include "battle/ai_eneity.h"

#include <algorithm>
#include <string>

#include "battle/ai_motion_controller.h"
#include "battle/ai_role_controller.h"
#include "battle/battle_events.h"
#include "battle/battle_world.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "engine/random.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "audio/sound_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {
constexpr float kWalkAnimationSpeed = 3;
constexpr int kPursuitRobotHero = 8;

bool PursuitMode() { return GameService::Instance().GameMode == GameMode::PursuiMode; }

// Drops the event when there is no event component, so callers need no check of their own.
void FireEvent(const void* sender, std::shared_ptr<vk::fw::GameEventArgs> e) {
  if (auto* events = GameEntry::Event()) events->Fire(sender, std::move(e));
}
}  // namespace

void AiEneity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  aiEntityData = GetEntityData<AiEntityData>();
  // The same object is shown again for later races, so score, step and streak have to start from
  // zero here.
  score = stepIndex = HitCount = 0;
  DoubleHitTime = 0;
  isMoving = DoubleHit = false;
  isCanMove = false;
  winTween_.Kill();

  // A pooled runner shown again keeps no routine of its previous life.
  StopReport();
  // The routine begins with a wait, so no report goes out before the hero and position below are
  // set.
  report_ = vk::engine::StartRoutine(*this, ProgressReport());

  CachedTransform().SetLocalScale(vk::engine::Vec3::One());
  aiMotionController = nullptr;
  aiRoleController = nullptr;
  // The first child is taken as the figure; without one both controllers stay null, and each use
  // of them is guarded.
  if (!Owner().Children().empty()) {
    auto* figure = Owner().Children().front();
    aiMotionController = figure->GetComponent<AiMotionController>();
    aiRoleController = figure->GetComponent<AiRoleController>();
  }
  // Called directly because isMoving is already false, and SetIsMoving(false) would return without
  // playing the clip.
  if (aiMotionController) aiMotionController->PlayStand();

  if (IsAi())
    HeroId = PursuitMode() ? kPursuitRobotHero : GameService::Instance().RangeSkin();
  else if (auto* user = PlayerService::Instance().UserData())
    HeroId = user->mCurHeroId;
  else
    HeroId = 1;
  if (aiRoleController) aiRoleController->SetRole(HeroId);

  CachedTransform().SetRotation(vk::engine::Quat::Euler({0, 90, 0}));
  float x = aiEntityData ? aiEntityData->OffectX : -1;
  // Road 1 lies at z 0 and road 3 at twice RoadSpacing; in the pursuit all runners share z 0.
  float z = PursuitMode() ? 0 : (RoadType() - 1) * RoadCubeEntity::RoadSpacing;
  CachedTransform().SetPosition({x, 0.5f, z});
  targetPos = CachedTransform().Position();
}

void AiEneity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  StopReport();
  winTween_.Kill();
  Entity::OnHide(isShutdown, userData);
}

void AiEneity::OnDestroy() { StopReport(); }

// Clearing the handle makes a second call harmless, as when OnDestroy follows OnHide.
void AiEneity::StopReport() {
  if (report_) vk::engine::StopRoutine(*this, report_);
  report_ = {};
}

bool AiEneity::ReportRunning() const {
  auto* engine = vk::engine::Engine::Current();
  return engine && report_ && engine->Service<vk::engine::RoutineScheduler>().IsRunning(report_);
}

// A missing level gives 0, which makes SetNext refuse every step and Finished return false.
int AiEneity::RoadTarget() const {
  auto* level = LevelEntity::Instance();
  return level ? level->TargetIndex(RoadType()) : 0;
}

bool AiEneity::Finished() const {
  int target = RoadTarget();
  // Without target > 0, a runner at step 0 on a road with no target would count as finished.
  return target > 0 && !isMoving && !isCanMove && stepIndex == target;
}

// The step counts when accepted, not on arrival: with a target of 10, a call at step 9 makes it 10
// and the next call is ignored. A call made during a walk replaces the target.
void AiEneity::SetNext(vk::engine::Vec3 v) {
  if (stepIndex >= RoadTarget()) return;
  targetPos = {v.x, 0.5f, v.z};
  isCanMove = true;
  SetStepIndex(stepIndex + 1);
  if (IsAi()) return;
  if (auto* level = LevelEntity::Instance()) {
    // Measured from where the player stands now, not from the new target: at x 3, the tiles of
    // road 1 up to x 3.5 are changed.
    float reach = CachedTransform().Position().x + 0.5f;
    for (auto* tile : level->Tiles(1))
      if (tile->CachedTransform().Position().x <= reach) tile->SetColor(false);
  }
}

// Uses the streak before this step as the index: three quick steps from a fresh streak add 5, 10
// and 15, 30 in all. From the tenth on, each adds 50. Only the player's steps restart the streak
// timer.
void AiEneity::SetStepIndex(int s) {
  int h = HitCount;
  HitCount = h + 1;
  stepIndex = s;
  score += ScoreLevel[std::min(h, 9)];
  if (!IsAi()) {
    DoubleHit = true;
    DoubleHitTime = DoubleHitSeconds;
  }
}

void AiEneity::SetIsMoving(bool value) {
  // Called on every frame of a walk; without this return the clip's cross-fade would restart each
  // time.
  if (value == isMoving) return;
  isMoving = value;
  if (!aiMotionController) return;
  if (value)
    aiMotionController->PlayWalk(kWalkAnimationSpeed);
  else
    aiMotionController->PlayStand();
}

void AiEneity::OnUpdate(float elapseSeconds, float) {
  auto state = MapEntity::CurrentState();
  if (!state || !MapEntity::AcceptsPlay(*state)) return;
  if (isCanMove) {
    auto& t = CachedTransform();
    vk::engine::Vec3 pos = t.Position();
    float distance = vk::engine::Distance(pos, targetPos);
    if (distance > ArriveDistance) {
      SetIsMoving(true);
      float speed = GameEntry::GmConfig() ? GameEntry::GmConfig()->PlayerMoveSpeed : 2.0f;
      // In the pursuit both runners cover a step between two of the chaser's decisions,
      // so its rate alone sets its pace (at the walk it could never run faster than a
      // quick child) and a quick child's runner keeps up with the letters typed.
      if (PursuitMode()) speed = std::max(speed, LevelEntity::ChaserStepsPerSecond);
      float step = speed * elapseSeconds;
      t.SetPosition(distance <= step ? targetPos : pos + (targetPos - pos) * (step / distance));
    } else {
      SetIsMoving(false);
      isCanMove = false;
      if (stepIndex == RoadTarget()) OnArrived();
    }
  } else if (isMoving) {
    SetIsMoving(false);
  }
  if (!IsAi() && DoubleHit) {
    DoubleHitTime -= elapseSeconds;
    if (DoubleHitTime <= 0) {
      DoubleHit = false;
      HitCount = 0;
    }
  }
}

void AiEneity::OnArrived() {
  auto& service = GameService::Instance();
  service.RunnerFinished(RoadType());
  if (IsAi()) {
    GMDebug::Log("AI到达终点-" + std::to_string(RoadType()));
  } else {
    SoundExtension::PlaySoundById(1003);
    // The player loses if any robot has already finished; a robot still walking its last step does
    // not count.
    bool lost = false;
    // In the pursuit the robot can only end the race by the catch.
    if (!PursuitMode())
      if (auto* level = LevelEntity::Instance())
        for (auto* runner : level->Runners())
          if (runner != this && runner->IsAi() && runner->Finished()) lost = true;
    if (lost) {
      GMDebug::Log("到达终点，玩家失败");
      FireEvent(this, std::make_shared<GameStateChangeEventArgs>(GameState::CompleteFail));
    } else {
      GMDebug::Log("到达终点，完成目标");
      FireEvent(this, std::make_shared<GameStateChangeEventArgs>(GameState::CompleteSuccess));
    }
    FireEvent(this, std::make_shared<GameUIChangeEventArgs>(GameUIChangeType::HideKeyBoard));
  }
  ShowWin();
}

void AiEneity::ShowWin() {
  // Plays the clip without setting isMoving, so Finished stays true and OnUpdate leaves the
  // run-out to the tween.
  if (aiMotionController) aiMotionController->PlayWalk(1);
  auto* tweens = BattleTweens();
  if (!tweens) return;
  float dx = static_cast<float>(vk::engine::Random::Range(30, 40)) / 10.0f;
  vk::engine::Vec3 end = CachedTransform().Position() + vk::engine::Vec3{dx, 0, 0};
  winTween_.Kill();
  // The tween may complete after the runner is gone, so the callback holds a Ref and checks it
  // instead of using this.
  vk::engine::Ref<AiEneity> self(this);
  winTween_ = tweens->Move(Owner(), end, 1).OnComplete([self] {
    if (auto* runner = self.Get())
      if (runner->aiMotionController) runner->aiMotionController->PlayWin();
  });
}

void AiEneity::ReportProgress() {
  GameRankData data;
  data.PlayerId = RoadType();
  data.Name = std::to_string(RoadType());
  data.distance = CachedTransform().Position().x;
  data.Score = score;
  data.StepIndex = stepIndex;
  auto* level = LevelEntity::Instance();
  data.TotalSteps = level ? level->TotalStepCount : 0;
  data.HeroId = HeroId;
  if (auto* events = GameEntry::Event())
    events->Fire(this, GameUIChangeEventArgs::Create(GameUIChangeType::Rank, std::move(data)));
}

vk::engine::Routine AiEneity::ProgressReport() {
  co_await vk::engine::WaitForSeconds{ReportInterval};
  while (Available()) {
    // Sent before the state check, so a runner still moving when the battle ends gets one last
    // report.
    if (isMoving) ReportProgress();
    // A missing map means the battle is over as much as an end state does.
    auto state = MapEntity::CurrentState();
    if (!state || MapEntity::EndsReports(*state)) co_return;
    co_await vk::engine::WaitForSeconds{ReportInterval};
  }
}

}  // namespace Vaskel
