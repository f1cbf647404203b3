/*
 * Extends the base runner so that the main camera trails it and touching a prop hands that prop to
 * the level for removal. OnShow records the camera's offset from the runner, and OnUpdate passes
 * it to the camera step while the map's state accepts play.
 */
#include "battle/player_entity.h"

#include "battle/camera_follow.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "battle/prop_entity.h"
#include "engine/camera.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"

namespace Vaskel {

void PlayerEntity::OnShow(const vk::engine::UserData& userData) {
  AiEneity::OnShow(userData);
  // Taken after the base OnShow, so the offset is measured from wherever that leaves the runner.
  if (auto* camera = GameEntry::MainCamera())
    offect = camera->Owner().GetTransform().Position() - CachedTransform().Position();
}

void PlayerEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  AiEneity::OnUpdate(elapseSeconds, realElapseSeconds);
  auto state = MapEntity::CurrentState();
  if (!state || !MapEntity::AcceptsPlay(*state)) return;
  if (auto* camera = GameEntry::MainCamera())
    CameraFollow::RoadRaceStep(camera->Owner().GetTransform(), CachedTransform().Position(), offect, followSpeed,
                               realElapseSeconds);
}

void PlayerEntity::OnTriggerEnter(vk::engine::TriggerCollider& other) {
  if (!Available() || !other.Owner().CompareTag("Prop")) return;
  auto* prop = other.Owner().GetComponentInParent<PropEntity>();
  auto* level = LevelEntity::Instance();
  if (!prop || !level) return;
  GMDebug::Log("转世+1");
  level->RemoveProp(RoadType(), prop);
}

}  // namespace Vaskel
