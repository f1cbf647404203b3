/*
 * Sets up a coin prop when it is shown: it writes the count label, picks a size from the count and
 * uses the road cubes' position formula, with the height set to 1.
 */
#include "battle/prop_entity.h"

#include <string>

#include "battle/road_cube_entity.h"

namespace Vaskel {

void PropEntity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  propEntityData = GetEntityData<PropEntityData>();
  if (!propEntityData) return;
  const auto& data = *propEntityData;
  if (auto* count = Owner().FindChild("Prop1/Count"))
    if (auto* text = count->GetComponent<vk::engine::Text3D>()) text->text = "X" + std::to_string(data.Count);
  if (auto* prop = Owner().FindChild("Prop1")) {
    // A count of 9 gives scale 5, a count of 10 gives scale 10.
    float s = data.Count > 9 ? 10.0f : 5.0f;
    prop->GetTransform().SetLocalScale({s, s, s});
  }
  vk::engine::Vec3 at = RoadCubeEntity::PositionFor(data.Index, data.RoadType);
  at.y = 1;
  CachedTransform().SetPosition(at);
}

}  // namespace Vaskel
