#include "battle/ground_entity.h"

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_road_data.h"
#include "engine/scene_object.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"

namespace Vaskel {

void GroundEntity::OnInit(const vk::engine::UserData& userData) {
  BaseEntity::OnInit(userData);
  mWater.Reset(Owner().FindChild("Water"));
  if (auto* water = mWater.Get()) mWaterPos = water->GetTransform().Position();
}

LevelRoadData* GroundEntity::Roads() const {
  auto* roads = Owner().FindChild("Roads");
  return roads ? roads->GetComponent<LevelRoadData>() : nullptr;
}

void GroundEntity::OnShow(const vk::engine::UserData& userData) {
  BaseEntity::OnShow(userData);
  entityData = GetEntityData<GroundEntityData>();
  if (auto* water = mWater.Get()) water->GetTransform().SetPosition(mWaterPos);
  auto* roads = Roads();
  if (!roads) {
    GMDebug::Error("GroundEntity: the ground has no \"Roads\" with its road list");
    return;
  }
  auto* events = GameEntry::Event();
  for (const auto& item : roads->RoadItems) {
    auto* parent = item.parent.Get();
    CreatePlayerData data;
    data.RoadIndex = item.id;
    data.IsHero = item.id == 1;
    data.Position = parent ? parent->GetTransform().Position() : vk::engine::Vec3::Zero();
    data.groundType = roads->GroundType;
    if (events)
      events->Fire(this, std::make_shared<NewStackGameEventArgs>(NewStackGameType::CreatePlayer, vk::engine::UserData(data)));
  }
}

void GroundEntity::ResetGround(int cubeNum) {
  const float a = GameService::Instance().GameMode == GameMode::HitBrickMode
                      ? (static_cast<float>(cubeNum + 1) - 0.7f) * 0.7f + 10.0f
                      : 0.0f;
  auto* roads = Roads();
  if (!roads) return;
  for (const auto& item : roads->RoadItems) {
    auto* parent = item.parent.Get();
    auto* floor = parent ? parent->FindChild("StartCube") : nullptr;
    if (!floor) continue;
    auto& t = floor->GetTransform();
    vk::engine::Vec3 scale = t.LocalScale(), pos = t.LocalPosition();
    scale.x = a;
    pos.x = a * 0.5f + FloorStartX;
    t.SetLocalScale(scale);
    t.SetLocalPosition(pos);
  }
}

}  // namespace Vaskel
