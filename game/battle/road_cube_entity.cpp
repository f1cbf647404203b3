/*
 * Raises a road cube out of the ground and sends a runner to it. OnShow places the entity, colours
 * its inner cube, sinks that by one unit and then informs the level and the runner. While isMove
 * is set, OnUpdate lifts the inner cube back to its rest position and finishes with a short
 * bounce. OnHide stops both, so the next show starts from the same state.
 */
#include "battle/road_cube_entity.h"

#include "battle/ai_eneity.h"
#include "battle/battle_world.h"
#include "battle/level_entity.h"
#include "battle/level_road_data.h"
#include "engine/world_shapes.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {
constexpr float kRestEpsilon = 0.001f;
}

void RoadCubeEntity::OnInit(const vk::engine::UserData& userData) {
  Entity::OnInit(userData);
  cubeTra = Owner().FindChild("CubeEntity/Cube");
  // Read once, before any rise has moved the cube, because each show sinks it relative to this
  // position.
  if (auto* cube = cubeTra.Get()) restPosition_ = cube->GetTransform().LocalPosition();
  else GMDebug::Error("RoadCubeEntity: the asset has no child CubeEntity/Cube");
}

void RoadCubeEntity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  roadCubeEntityData = GetEntityData<RoadCubeEntityData>();
  if (!roadCubeEntityData) return;
  const auto& data = *roadCubeEntityData;
  CachedTransform().SetLocalScale(vk::engine::Vec3::One());
  CachedTransform().SetPosition(PositionFor(data.Index, data.RoadType));

  if (auto* cube = cubeTra.Get()) {
    cube->SetActive(true);
    auto* look = cube->GetComponent<RoadCubeMaterial>();
    RoadCubeMaterial defaults;
    // A list of any other size falls back to the defaults, which keeps the indexes 0 to 2 in
    // range.
    const auto& materials = look && look->materials.size() == 3 ? look->materials : defaults.materials;
    // Odd cubes look the same on every road: index 3 takes materials[1], while index 4 takes
    // materials[0] on a robot road and materials[2] on the player's.
    if (auto* shape = cube->GetComponent<vk::engine::MeshShape>())
      shape->color = data.Index % 2 == 1 ? materials[1] : data.IsAIRoad ? materials[0] : materials[2];
    cube->GetTransform().SetLocalScale(vk::engine::Vec3::One());
    target = restPosition_;
    cube->GetTransform().SetLocalPosition(restPosition_ - vk::engine::Vec3{0, 1, 0});
    isMove = true;
  }

  auto* level = LevelEntity::Instance();
  if (!level) return;
  level->OnCubeShown(data.RoadType);
  AiEneity* runner = nullptr;
  // In pursuit the runner depends on who triggered the cube, road 2 for the robot and road 1
  // otherwise. In other modes it is the runner of the cube's own road.
  if (level->Mode() == GameMode::PursuiMode)
    runner = level->FindRunner(data.IsTrggerByAi ? 2 : 1);
  else
    runner = level->FindRunner(data.RoadType);
  // The runner's x is one less than the cube's index, so cube 5 sends it to x = 4.
  if (runner) runner->SetNext({static_cast<float>(data.Index - 1), 0.5f, CachedTransform().Position().z});
}

void RoadCubeEntity::OnUpdate(float elapseSeconds, float) {
  if (!isMove) return;
  auto* cube = cubeTra.Get();
  if (!cube) {
    isMove = false;
    return;
  }
  auto& t = cube->GetTransform();
  vk::engine::Vec3 pos = t.LocalPosition();
  vk::engine::Vec3 delta = target - pos;
  float distance = vk::engine::Length(delta);
  float step = upSpeed * elapseSeconds;
  // The last step lands exactly on the target instead of passing it, and that branch also avoids a
  // division by a zero distance. At distance 1 and step 0.25 the cube covers a quarter of the way.
  t.SetLocalPosition(distance <= step ? target : pos + delta * (step / distance));
  if (vk::engine::Distance(t.LocalPosition(), target) >= kRestEpsilon) return;
  isMove = false;
  // The cube shrinks to 0.8, shakes for 0.2 s and then grows to full size in another 0.2 s.
  t.SetLocalScale(vk::engine::Vec3{0.8f, 0.8f, 0.8f});
  if (auto* tweens = BattleTweens()) {
    tween_ = tweens->Sequence();
    tween_.Append(tweens->PunchScale(*cube, {0.24f, 0.24f, 0.24f}, 0.2, 10, 1))
        .Append(tweens->Scale(*cube, vk::engine::Vec3::One(), 0.2));
  }
}

void RoadCubeEntity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  isMove = false;
  target = restPosition_;
  tween_.Kill();
  // A bounce cut short can leave the inner cube at another size, so its scale is restored by hand.
  if (auto* cube = cubeTra.Get()) cube->GetTransform().SetLocalScale(vk::engine::Vec3::One());
  Entity::OnHide(isShutdown, userData);
}

}  // namespace Vaskel
