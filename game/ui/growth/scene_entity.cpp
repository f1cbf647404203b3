#include "ui/growth/scene_entity.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/ui_rect_transform.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/growth/grow_stage_change_event_args.h"
#include "ui/growth/scene_controllers.h"
#include "ui/growth/scene_gold_purse.h"
#include "battle/hint_data.h"
#include "audio/sound_extension.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {

using vk::engine::Vec3;

// Stages 3 to 5 live as the schoolchild does, each in a setting of its own.
constexpr SceneStageSetting kStageSettings[] = {
    {"Childern", true, 0.1f, 10, 20, 0},
    {"SmallSchool", false, 0.2f, 20, 30, 50},
    {"MiddleSchool", false, 0.2f, 20, 30, 50},
    {"HighSchool", false, 0.2f, 20, 30, 50},
    {"University", false, 0.2f, 20, 30, 50},
};

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 d = to - from;
  const float dist = vk::engine::Length(d);
  if (dist <= maxStep || dist <= 0) return to;
  return from + d * (maxStep / dist);
}

}  // namespace

const SceneStageSetting* SceneEntity::StageSetting(int stage) {
  if (stage < 1 || stage > static_cast<int>(std::size(kStageSettings))) return nullptr;
  return &kStageSettings[stage - 1];
}

void SceneEntity::OnInit(const vk::engine::UserData& userData) {
  Entity::OnInit(userData);
  auto* children = Owner().FindChild("Role/Children");
  auto* school = Owner().FindChild("Role/SmallSchool");
  ChildernController = children ? children->GetComponent<SceneChildController>() : nullptr;
  SmallSchoolController = school ? school->GetComponent<SceneSmallSchoolController>() : nullptr;
  if (!ChildernController || !SmallSchoolController)
    GMDebug::Error("SceneEntity: the scene lacks a figure under Role/Children or Role/SmallSchool");
  if (ChildernController) ChildernController->Bind(Owner());
  if (SmallSchoolController) SmallSchoolController->Bind(Owner());
  TargetTransform.Reset(Owner().FindChild("Role"));
  mtargetBehaviour = TargetBehaviour::Sleep;
}

void SceneEntity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  roleEntityData = GetEntityData<SceneEntityData>();
  auto& t = Owner().GetTransform();
  t.SetLocalScale({1, 1, 1});
  t.SetLocalPosition({0, 0, 20});
  t.SetLocalEulerAngles({0, 0, 0});
  if (auto* events = GameEntry::Event(); events && !subscribed_) {
    vk::engine::Ref<SceneEntity> self(this);
    subscription_ = events->Subscribe<GrowStageChangeEventArgs>([self](const void*, const GrowStageChangeEventArgs& e) {
      if (auto* scene = self.Get()) scene->OnStageChange(e.stage);
    });
    subscribed_ = true;
  }
  // A scene shown again starts over: no walk from the last showing carries on.
  IsCanMove = false;
  TargetArea = nullptr;
  appliedStage_ = 0;
  auto* p = PlayerService::Instance().UserData();
  const int stage = p ? static_cast<int>(p->mGrowStage) : (roleEntityData ? roleEntityData->stage : 1);
  OnStageChange(std::clamp(stage, 1, static_cast<int>(std::size(kStageSettings))));
  StartRoutine(true);
}

void SceneEntity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  if (subscribed_) {
    if (auto* events = GameEntry::Event()) events->Unsubscribe(subscription_);
    subscribed_ = false;
  }
  StopRoutine();
  IsCanMove = false;
  TargetArea = nullptr;
  Entity::OnHide(isShutdown, userData);
}

SceneBaseController* SceneEntity::Figure() const {
  const SceneStageSetting* s = StageSetting(appliedStage_);
  if (!s) return nullptr;
  return s->kindergarten ? static_cast<SceneBaseController*>(ChildernController)
                         : static_cast<SceneBaseController*>(SmallSchoolController);
}

void SceneEntity::OnStageChange(int stage) {
  const SceneStageSetting* setting = StageSetting(stage);
  if (!setting) {
    GMDebug::Error("SceneEntity: no setting for stage " + std::to_string(stage));
    return;
  }
  appliedStage_ = stage;
  for (const auto& s : kStageSettings) {
    const bool here = &s == setting;
    if (auto* map = Owner().FindChild(std::string("MapData/") + s.place)) map->SetActive(here);
    if (auto* place = Owner().FindChild(std::string("Scene/") + s.place)) place->SetActive(here);
  }
  auto* mapNode = Owner().FindChild(std::string("MapData/") + setting->place);
  SceneMapData_ = mapNode ? mapNode->GetComponent<SceneMapData>() : nullptr;
  if (!SceneMapData_) GMDebug::Error(std::string("SceneEntity: no route set on MapData/") + setting->place);
  auto* role = TargetTransform.Get();
  if (auto* start = mapNode ? mapNode->FindChild("FixedPoint/Start") : nullptr; start && role) {
    role->GetTransform().SetPosition(start->GetTransform().Position());
    role->GetTransform().SetRotation(start->GetTransform().Rotation());
  }
  if (ChildernController) ChildernController->OnShow(setting->kindergarten);
  if (SmallSchoolController) SmallSchoolController->OnShow(!setting->kindergarten);
  IsCanMove = false;
  TargetArea = nullptr;
  isBorn = true;
  // Always a different destination: setting the current one again would do nothing,
  // and the new setting must send the child off at once.
  const TargetBehaviour now = mtargetBehaviour;
  TargetBehaviour next = now;
  if (setting->kindergarten) {
    if (now == TargetBehaviour::PlayToy) next = TargetBehaviour::Sleep;
    else if (now == TargetBehaviour::Sleep) next = TargetBehaviour::PlayToy;
    else next = TargetBehaviour::PlayToy;  // no desk in the kindergarten
  } else {
    if (now == TargetBehaviour::Study) next = TargetBehaviour::PlayToy;
    else if (now == TargetBehaviour::PlayToy) next = TargetBehaviour::Study;
    else if (now == TargetBehaviour::Sleep) next = TargetBehaviour::PlayToy;
  }
  SetTargetBehaviour(next);
}

void SceneEntity::SetTargetBehaviour(TargetBehaviour value) {
  if (value == mtargetBehaviour || !SceneMapData_) return;
  GMDebug::Log(std::string("From ") + TargetBehaviourName(mtargetBehaviour) + "-To " + TargetBehaviourName(value));
  SceneMapItem* route = isBorn ? SceneMapData_->GetMapItem(value, value) : SceneMapData_->GetMapItem(mtargetBehaviour, value);
  if (!route) {
    // The child stays where it is, idle, and is sent elsewhere on the next choice.
    GMDebug::Error(std::string("SceneEntity: no route from ") + TargetBehaviourName(isBorn ? value : mtargetBehaviour) +
                   " to " + TargetBehaviourName(value) + " in stage " + std::to_string(appliedStage_));
    IsCanMove = false;
    TargetArea = nullptr;
    return;
  }
  isBorn = false;
  mtargetBehaviour = value;
  TargetArea = route;
  StepIndex = 0;
  IsCanMove = true;
  if (const SceneStageSetting* s = StageSetting(appliedStage_)) {
    if (auto* figure = Figure()) figure->PlayXunluo();
    MoveSpeed = s->moveSpeed;
  }
}

void SceneEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  Entity::OnUpdate(elapseSeconds, realElapseSeconds);
  WalkStep(elapseSeconds);
}

void SceneEntity::WalkStep(float dt) {
  if (!IsCanMove || !TargetArea) return;
  auto* role = TargetTransform.Get();
  const auto& points = TargetArea->Paths();
  if (!role || StepIndex >= static_cast<int>(points.size())) {
    Arrive();
    return;
  }
  auto* point = points[StepIndex].Get();
  if (!point) {
    Arrive();
    return;
  }
  auto& t = role->GetTransform();
  const Vec3 target = point->GetTransform().Position();
  const Vec3 pos = MoveTowards(t.Position(), target, dt * MoveSpeed);
  t.SetPosition(pos);
  const Vec3 ahead = target - pos;
  // Turning toward a point already reached would look along a zero vector.
  if (vk::engine::Length(Vec3{ahead.x, 0, ahead.z}) > ArriveDistance) {
    const auto look = vk::engine::Quat::LookRotation(Vec3{ahead.x, 0, ahead.z});
    const auto turned = vk::engine::Slerp(t.Rotation(), look, std::min(1.0f, dt * TurnRate));
    t.SetEulerAngles({0, turned.EulerAngles().y, 0});
  }
  if (vk::engine::Distance(pos, target) <= ArriveDistance) {
    ++StepIndex;
    if (StepIndex >= static_cast<int>(points.size())) Arrive();
  }
}

void SceneEntity::Arrive() {
  GMDebug::Log("到达目标点");
  TargetArea = nullptr;
  IsCanMove = false;
  SoundExtension::PlayUISound(ArriveSoundId);
  StartRoutine(false);
  PayArrival();
}

void SceneEntity::PayArrival() {
  lastArrivalGold_ = 0;
  const SceneStageSetting* s = StageSetting(appliedStage_);
  auto* figure = Figure();
  if (!s || !figure) return;
  int gold = 0;
  auto* role = TargetTransform.Get();
  switch (mtargetBehaviour) {
    case TargetBehaviour::Sleep:
      gold = s->sleepGold;
      SoundExtension::PlayUISound(SleepSoundId);
      if (!s->kindergarten && role && SceneMapData_) {
        // The schoolchild lies down on the bed, facing the room.
        if (auto* bed = SceneMapData_->Owner().FindChild("FixedPoint/G1")) role->GetTransform().SetPosition(bed->GetTransform().Position());
        role->GetTransform().SetEulerAngles({0, 180, 0});
      }
      figure->PlayShuijiao();
      break;
    case TargetBehaviour::PlayToy:
      gold = s->playGold;
      figure->PlayWanwanju();
      break;
    case TargetBehaviour::Study:
      if (s->kindergarten) return;
      gold = s->studyGold;
      if (role) role->GetTransform().SetEulerAngles({0, 90, 0});
      figure->PlayXuexi();
      break;
  }
  if (gold <= 0) return;
  const int granted = SceneGoldPurse::Take(gold);
  lastArrivalGold_ = granted;
  if (granted > 0) PlayerService::Instance().AddGold(granted, true);
  if (auto* ui = GameEntry::UI()) {
    const std::string text = granted > 0 ? "+" + std::to_string(granted) : DayCapHint;
    UIExtension::OpenUIForm(*ui, UIFormId::HintForm, HintData(HintType::AddGold, text, RewardPosition(), false));
  }
}

Vec3 SceneEntity::RewardPosition() const {
  auto* role = TargetTransform.Get();
  auto* cameraObj = Owner().FindChild("Camera");
  auto* camera = cameraObj ? cameraObj->GetComponent<vk::engine::Camera>() : nullptr;
  if (!role || !camera) return {};
  const Vec3 screen = camera->WorldToScreenPoint(role->GetTransform().Position());
  auto* ui = GameEntry::UI();
  auto* form = ui ? UIExtension::GetUIForm(*ui, UIFormId::GrowForm) : nullptr;
  auto* rect = form ? form->Owner().GetComponent<vk::engine::RectTransform>() : nullptr;
  if (!rect) return {screen.x, screen.y, 0};
  const auto local = rect->ScreenToLocalPoint({screen.x, screen.y});
  return {local.x, local.y + 100, 0};
}

void SceneEntity::StartRoutine(bool firstRun) {
  StopRoutine();
  auto* engine = vk::engine::Engine::Current();
  if (!engine) return;
  routine_ = engine->Service<vk::engine::RoutineScheduler>().Start(*this, DestinationRoutine(firstRun));
}

void SceneEntity::StopRoutine() {
  if (!routine_) return;
  if (auto* engine = vk::engine::Engine::Current()) engine->Service<vk::engine::RoutineScheduler>().Stop(routine_);
  routine_ = {};
}

vk::engine::Routine SceneEntity::DestinationRoutine(bool firstRun) {
  while (true) {
    co_await vk::engine::WaitForSeconds{static_cast<double>(vk::engine::Random::Range(WaitMinSeconds, WaitMaxSeconds + 1))};
    if (IsCanMove) continue;
    const SceneStageSetting* s = StageSetting(appliedStage_);
    if (!s) continue;
    const float r = vk::engine::Random::Value();
    TargetBehaviour choice;
    if (firstRun) {
      choice = TargetBehaviour::PlayToy;
      firstRun = false;
    } else if (s->kindergarten) {
      choice = r < 0.5f ? TargetBehaviour::Sleep : TargetBehaviour::PlayToy;
    } else {
      choice = r < 0.33f ? TargetBehaviour::Sleep : r < 0.66f ? TargetBehaviour::Study : TargetBehaviour::PlayToy;
    }
    SetTargetBehaviour(choice);
  }
}

}  // namespace Vaskel
