#include "battle/cube_base_entity.h"

#include <cmath>

#include "battle/battle_events.h"
#include "battle/battle_world.h"
#include "battle/cube_animation_component.h"
#include "battle/game_service.h"
#include "battle/level_road_data.h"
#include "battle/word_control.h"
#include "engine/particle_system.h"
#include "engine/scene_object.h"
#include "engine/world_shapes.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"

namespace Vaskel {

namespace {
constexpr const char* kPunctuation = "[\\，\\。\\？\\！\\,\\.\\?\\!]";
constexpr float kBrickWidth = 0.5f;
constexpr float kBrickGap = 0.3f;

void FireCubeEvent(const void* sender, NewCubeType type, CubeSendData data) {
  if (auto* events = GameEntry::Event())
    events->Fire(sender, std::make_shared<NewCubeEventArgs>(type, vk::engine::UserData(data)));
}
}  // namespace

bool CubeBaseEntity::HitBrick() const { return GameService::Instance().GameMode == GameMode::HitBrickMode; }

void CubeBaseEntity::OnInit(const vk::engine::UserData& userData) {
  BaseEntity::OnInit(userData);
  mEffectSmash.Reset(Owner().FindChild("effect_smash"));
  mTransformCube.Reset(Owner().FindChild("CubeEntity/Cube"));
  mTransformABC.Reset(Owner().FindChild("RoadABCEntity"));
  if (!mTransformCube) GMDebug::Error("CubeBaseEntity: the asset has no child CubeEntity/Cube");
}

void CubeBaseEntity::OnShow(const vk::engine::UserData& userData) {
  BaseEntity::OnShow(userData);
  entityData = GetEntityData<CubeBaseEntityData>();
  if (!entityData) return;
  const auto& data = *entityData;
  IsHero(data.IsHero);
  cubeType = CubeType::Idle;
  CubeIndex = data.CubeIndex;
  RoadPos = data.RoadPos;
  groundType = data.groundType;
  RoadIndex = data.RoadIndex;
  auto& t = CachedTransform();
  t.SetLocalScale(volume);

  const bool hitBrick = HitBrick();
  const float index = static_cast<float>(CubeIndex);
  if (groundType == static_cast<int>(GroundType::Vertical)) {
    t.SetPosition({RoadPos.x, RoadPos.y + volume.y * index, 0});
  } else if (hitBrick) {
    t.SetLocalScale({kBrickWidth, volume.y, volume.z});
    t.SetPosition({(volume.x - kBrickGap) * index, RoadPos.y, RoadPos.z});
  } else {
    t.SetPosition({volume.x * index, 0, RoadPos.z});
  }

  Listen(NewCubeEventArgs::EventIdValue(), [this](const void* s, const vk::fw::GameEventArgs& e) { OnCubeEvent(s, e); });

  if (auto* cube = mTransformCube.Get()) {
    RoadCubeMaterial defaults;
    auto* look = cube->GetComponent<RoadCubeMaterial>();
    const auto& materials = look && look->materials.size() == 3 ? look->materials : defaults.materials;
    if (auto* shape = cube->GetComponent<vk::engine::MeshShape>())
      shape->color = hitBrick || CubeIndex % 2 == 0 ? materials[1] : IsHero() ? materials[2] : materials[0];
    cube->GetTransform().SetLocalScale(vk::engine::Vec3::One());
  }

  if (CubeIndex == 0) cubeType = CubeType::Active;
  ShowABC();
  cubeAnimation = AddComponent<CubeAnimationComponent>();
  cubeAnimation->Setup(std::any(mTransformCube.Get()));
  if (auto* cube = mTransformCube.Get()) cube->SetActive(hitBrick);
  ShowSmash(false);
}

void CubeBaseEntity::ShowSmash(bool show) {
  auto* effect = mEffectSmash.Get();
  if (!effect) return;
  effect->SetActive(show);
  if (auto* particles = effect->GetComponent<vk::engine::ParticleSystem>()) {
    if (show)
      particles->Play();
    else
      particles->Stop(true);
  }
}

void CubeBaseEntity::ShowABC() {
  auto* label = mTransformABC.Get();
  if (!label) return;
  const bool shown = IsHero() && GameService::Instance().GameMode != GameMode::StackMode;
  label->SetActive(shown);
  if (!shown || !entityData) return;
  // The label keeps its authored width on a narrowed brick.
  const float sx = CachedTransform().LocalScale().x;
  label->GetTransform().SetLocalScale({sx > 0 ? (volume.x - kBrickGap) / sx : 1.0f, 1, 1});
  wordControl = label->GetComponent<WordControl>();
  if (!wordControl) wordControl = label->AddComponent<WordControl>();
  wordControl->OnShow(WordData(entityData->UpWord, entityData->DownWord, false, !entityData->UpWord.empty(),
                               CachedTransform().Position(), groundType));
}

void CubeBaseEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  BaseEntity::OnUpdate(elapseSeconds, realElapseSeconds);
  if (cubeAnimation && cubeAnimation->Enable()) cubeAnimation->OnUpdate();
}

void CubeBaseEntity::OnCubeEvent(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const NewCubeEventArgs*>(&e);
  if (!args) return;
  const auto* data = std::any_cast<CubeSendData>(&args->UserData);
  if (!data || data->RoadIndex != RoadIndex) return;
  if (args->EventType == NewCubeType::ActiveCube) {
    if (data->CubeIndex != CubeIndex) return;
    cubeType = CubeType::Active;
    // A mark is no letter to type: it answers itself.
    if (entityData && StringUtils::IsPunctuation(entityData->UpWord, kPunctuation)) {
      CubeSendData self;
      self.RoadIndex = RoadIndex;
      self.CubeIndex = CubeIndex;
      self.WordResult = true;
      FireCubeEvent(this, NewCubeType::InputWordResult, self);
    }
  } else if (args->EventType == NewCubeType::InputWordResult) {
    InputSuc(*data);
  }
}

void CubeBaseEntity::InputSuc(const CubeSendData& data) {
  if (cubeType != CubeType::Active) return;
  if (data.WordResult) {
    SendPlayerPos();
    CubeSendData next;
    next.RoadIndex = RoadIndex;
    next.CubeIndex = CubeIndex + 1;
    FireCubeEvent(this, NewCubeType::ActiveCube, next);
    cubeType = CubeType::Trigger;
    if (HitBrick()) {
      if (auto* cube = mTransformCube.Get()) cube->SetActive(false);
    } else if (cubeAnimation) {
      cubeAnimation->OnMove();
    }
  }
  if (auto* label = mTransformABC.Get(); wordControl && label && label->ActiveSelf()) wordControl->ShowAnswer(data.WordResult);
  if (GameService::Instance().GameMode == GameMode::StackMode && IsHero()) {
    CubeSendData verse;
    verse.RoadIndex = RoadIndex;
    verse.CubeIndex = CubeIndex;
    verse.WordResult = data.WordResult;
    if (auto* events = GameEntry::Event())
      events->Fire(this, std::make_shared<GameUIChangeEventArgs>(GameUIChangeType::ShowVerse, vk::engine::UserData(verse)));
  }
}

void CubeBaseEntity::SendPlayerPos() {
  const auto& t = CachedTransform();
  vk::engine::Vec3 pos = t.Position();
  const float half = t.LossyScale().y * volume.y * 0.5f;
  const bool flatBrick = HitBrick() && groundType == static_cast<int>(GroundType::Horizontal);
  pos.y += flatBrick ? -half : half;
  PlayerPosData order;
  order.Pos = pos;
  order.RoadIndex = RoadIndex;
  order.CubeIndex = CubeIndex;
  if (auto* events = GameEntry::Event())
    events->Fire(this, std::make_shared<NewPlayerEventArgs>(NewPlayerType::ChangePos, vk::engine::UserData(order)));
}

bool CubeBaseEntity::CheckBeAtt(float x) {
  if (cubeType == CubeType::Trigger) return false;
  const auto& t = CachedTransform();
  if (std::fabs(t.Position().x - x) >= t.LocalScale().x) return false;
  cubeType = CubeType::Trigger;
  ShowSmash(true);
  if (auto* label = mTransformABC.Get()) label->SetActive(false);
  if (auto* cube = mTransformCube.Get()) cube->SetActive(false);
  CancelHideTimer();
  if (auto* timers = BattleTimers()) {
    vk::engine::Ref<CubeBaseEntity> self(this);
    mHideTimer = timers->AddTimer(HideAfterSmashSeconds, [self] {
      auto* cube = self.Get();
      if (!cube) return;
      cube->mHideTimer = {};
      auto* em = GameEntry::Entity();
      if (em && cube->Available()) em->HideEntity(cube->Id());
    });
  }
  if (RoadIndex == 1) SoundExtension::PlaySoundById(SmashSound);
  return true;
}

void CubeBaseEntity::CancelHideTimer() {
  if (auto* timers = BattleTimers(); timers && mHideTimer) timers->RemoveTimer(mHideTimer);
  mHideTimer = {};
}

void CubeBaseEntity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  if (wordControl) wordControl->OnHide();
  if (auto* label = mTransformABC.Get()) label->SetActive(false);
  CancelHideTimer();
  ShowSmash(false);
  CachedTransform().SetLocalScale(volume);
  cubeAnimation = nullptr;  // destroyed with the other components
  wordControl = nullptr;
  BaseEntity::OnHide(isShutdown, userData);
}

}  // namespace Vaskel
