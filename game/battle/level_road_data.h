#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace Vaskel {

// One road strip of a level or ground asset: its number and the object it stands under.
struct RoadItem {
  int id = 0;
  vk::engine::ObjectRef parent;
};

// The roads an asset carries. The race level keeps it for the ground entity's sake,
// which reads both values; the race itself lays its roads by number.
//
// Template: "LevelRoadData", properties GroundType (int) and RoadItems (list of
// {"id": int, "parent": path below the component's object}).
class LevelRoadData : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "LevelRoadData"; }
  std::vector<RoadItem> RoadItems;
  int GroundType = 0;
};

// The three looks of a road cube: [0] robot road, [1] odd cubes, [2] player road.
// Template: "RoadCubeMaterial", property materials (list of three hex colours).
class RoadCubeMaterial : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "RoadCubeMaterial"; }
  std::vector<vk::engine::Color> materials{vk::engine::Color::FromHex("#90A4AE"),
                                           vk::engine::Color::FromHex("#FFB300"),
                                           vk::engine::Color::FromHex("#FF9800")};
};

// Registers "LevelRoadData" and "RoadCubeMaterial" with the component factory. Called
// once at start-up, before any level template loads.
void RegisterBattleRoadComponents();

}  // namespace Vaskel
