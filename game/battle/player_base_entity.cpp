#include "battle/player_base_entity.h"

#include <string>

#include "battle/ai_component.h"
#include "battle/ai_role_controller.h"
#include "battle/battle_events.h"
#include "battle/battle_world.h"
#include "battle/camera_follow.h"
#include "battle/cube_base_entity.h"
#include "battle/game_service.h"
#include "battle/player_animation_component.h"
#include "data/param_service.h"
#include "engine/camera.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"

namespace Vaskel {

namespace {
GameMode Mode() { return GameService::Instance().GameMode; }

void FireEvent(const void* sender, std::shared_ptr<vk::fw::GameEventArgs> e) {
  if (auto* events = GameEntry::Event()) events->Fire(sender, std::move(e));
}
}  // namespace

void PlayerBaseEntity::OnShow(const vk::engine::UserData& userData) {
  BaseEntity::OnShow(userData);
  entityData = GetEntityData<PlayerBaseEntityData>();
  IsHero(entityData && entityData->IsHero);
  curPosData.reset();
  wordIndex = 0;
  arriveEnd_ = winShown_ = awaitingCube_ = false;
  isMoving_ = false;
  winTween_.Kill();
  cubeIndex = entityData ? entityData->CubeIndex : 0;

  Listen(NewPlayerEventArgs::EventIdValue(), [this](const void* s, const vk::fw::GameEventArgs& e) { OnEventHandle(s, e); });

  aiComponent = nullptr;
  animationComponent = AddComponent<PlayerAnimationComponent>();
  animationComponent->PlayStand();

  aiRoleController = Owner().GetComponentInChildren<AiRoleController>(true);
  SetPlayerSkin();

  auto& t = CachedTransform();
  t.SetLocalScale(vk::engine::Vec3::One());
  if (entityData) t.SetPosition(entityData->OrginPos);
  TargetPos(t.Position());
  t.SetRotation(vk::engine::Quat::Euler({0, Mode() == GameMode::StackMode ? 180.0f : 90.0f, 0}));

  if (IsHero()) {
    if (auto* camera = GameEntry::MainCamera()) cameraOffect = camera->Owner().GetTransform().Position() - t.Position();
  } else {
    aiComponent = AddComponent<AIComponent>();
  }

  moveSpeed = 2;
  if (auto speeds = ParamService::Instance().GetPlayerMoveSpeeds()) {
    const int m = static_cast<int>(Mode()) - 1;
    if (m >= 0 && m < static_cast<int>(speeds->size())) moveSpeed = (*speeds)[m];
  }
}

void PlayerBaseEntity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  // The attack loop ends with its component; the jog to the win pose ends here, so a
  // pooled runner carries neither into its next battle.
  winTween_.Kill();
  aiComponent = nullptr;
  animationComponent = nullptr;
  isCanMove_ = isMoving_ = false;
  BaseEntity::OnHide(isShutdown, userData);
}

void PlayerBaseEntity::SetPlayerSkin() {
  if (IsHero()) {
    auto* user = PlayerService::Instance().UserData();
    HeroId = user ? user->mCurHeroId : 1;
  } else {
    HeroId = GameService::Instance().RangeSkin();
  }
  if (aiRoleController) aiRoleController->SetRole(HeroId);
}

bool PlayerBaseEntity::PlayBlocked() const {
  switch (GameService::Instance().gameState) {
    case GameState::Pause:
    case GameState::CompleteSuccess:
    case GameState::CompleteFail:
      return true;
    default:
      return false;
  }
}

void PlayerBaseEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  if (PlayBlocked() || arriveEnd_ || !entityData) return;
  BaseEntity::OnUpdate(elapseSeconds, realElapseSeconds);
  if (awaitingCube_) AimAtCube();
  if (isCanMove_ || cubeIndex < entityData->MaxMoveIndex) {
    if (aiComponent && aiComponent->Enable()) aiComponent->OnUpdate(elapseSeconds, realElapseSeconds);
    OnMove(elapseSeconds);
    if (IsHero()) OnResetMainCamera(realElapseSeconds);
  } else {
    arriveEnd_ = true;
    ShowWin();
  }
}

void PlayerBaseEntity::PlayMoveAnimation() {
  if (!animationComponent) return;
  switch (Mode()) {
    case GameMode::HitBrickMode: animationComponent->PlayAttack(); break;
    case GameMode::StackMode: animationComponent->PlayJump(); break;
    default: animationComponent->PlayWalk(); break;
  }
}

void PlayerBaseEntity::PlayStopAnimation() {
  if (!animationComponent) return;
  switch (Mode()) {
    case GameMode::HitBrickMode: animationComponent->AttToStand(); break;
    case GameMode::StackMode: animationComponent->JumpToStand(); break;
    default: animationComponent->PlayStand(); break;
  }
}

void PlayerBaseEntity::OnMove(float elapseSeconds) {
  if (!isCanMove_ || !entityData) return;
  auto& t = CachedTransform();
  const vk::engine::Vec3 pos = t.Position();
  const float distance = vk::engine::Distance(pos, targetPos);
  if (distance > ArriveDistance) {
    if (!isMoving_) {
      isMoving_ = true;
      PlayMoveAnimation();
    }
    const float step = moveSpeed * elapseSeconds;
    t.SetPosition(distance <= step ? targetPos : pos + (targetPos - pos) * (step / distance));
    if (Mode() == GameMode::HitBrickMode) GameService::Instance().AttackCube(entityData->RoadIndex, t.Position().x);
    SendRankData();
    return;
  }
  if (isMoving_) {
    isMoving_ = false;
    if (IsHero()) t.SetPosition(targetPos);
    PlayerPosData stopped;
    stopped.CubeIndex = cubeIndex;
    stopped.RoadIndex = entityData->RoadIndex;
    FireEvent(this, std::make_shared<NewStackGameEventArgs>(NewStackGameType::MoveEnd, vk::engine::UserData(stopped)));
  }
  isCanMove_ = false;
  PlayStopAnimation();
}

void PlayerBaseEntity::OnEventHandle(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const NewPlayerEventArgs*>(&e);
  if (!args || args->EventType != NewPlayerType::ChangePos || !entityData) return;
  const auto* order = std::any_cast<PlayerPosData>(&args->UserData);
  if (!order || order->RoadIndex != entityData->RoadIndex) return;
  cubeIndex += order->Steps();
  ++wordIndex;
  curPosData = *order;
  if (order->Pos != vk::engine::Vec3::Zero()) {
    awaitingCube_ = false;
    TargetPos(order->Pos);
  } else {
    awaitingCube_ = true;
    AimAtCube();
  }
}

bool PlayerBaseEntity::AimAtCube() {
  if (!entityData) return false;
  auto* cube = GameService::Instance().GetCube(entityData->RoadIndex, cubeIndex);
  if (!cube) return false;  // not shown yet: asked again next frame
  awaitingCube_ = false;
  vk::engine::Vec3 target = targetPos;
  target.x = cube->CachedTransform().Position().x;
  TargetPos(target);
  return true;
}

void PlayerBaseEntity::OnResetMainCamera(float realElapseSeconds) {
  auto* camera = GameEntry::MainCamera();
  if (!camera) return;
  CameraFollow::BlockStep(camera->Owner().GetTransform(), CachedTransform().Position(), cameraOffect,
                          Mode() == GameMode::StackMode, cubeIndex, realElapseSeconds);
}

void PlayerBaseEntity::SendRankData() {
  if (!entityData) return;
  GameRankData data;
  data.PlayerId = entityData->RoadIndex;
  data.Name = std::to_string(entityData->RoadIndex);
  data.distance = CachedTransform().Position().x;
  data.StepIndex = cubeIndex;
  data.TotalSteps = entityData->MaxMoveIndex;
  data.HeroId = HeroId;  // the ranking head shows the runner's own hero
  if (auto* events = GameEntry::Event())
    events->Fire(this, GameUIChangeEventArgs::Create(GameUIChangeType::Rank, std::move(data)));
}

void PlayerBaseEntity::ShowWin() {
  // Reached from the runner's last frame and from the mode's end: the jog runs once.
  if (winShown_ || Mode() == GameMode::StackMode) return;
  winShown_ = true;
  if (animationComponent) animationComponent->PlayWalk();
  auto* tweens = BattleTweens();
  if (!tweens) return;
  const float dx = static_cast<float>(vk::engine::Random::Range(3, 5));
  vk::engine::Ref<PlayerBaseEntity> self(this);
  winTween_ = tweens->Move(Owner(), CachedTransform().Position() + vk::engine::Vec3{dx, 0, 0}, 1).OnComplete([self] {
    if (auto* runner = self.Get())
      if (runner->animationComponent) runner->animationComponent->PlayWin();
  });
}

void PlayerBaseEntity::ModePlayWin() {
  if (animationComponent) animationComponent->PlayWin();
}

}  // namespace Vaskel
