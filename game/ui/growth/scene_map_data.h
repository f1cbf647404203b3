#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "ui/growth/target_behaviour.h"

namespace Vaskel {

// One authored route between two destinations, walked forward (From to To) or in
// reverse. An item with From = To is the route from the stage's start point to that
// destination.
class SceneMapItem {
 public:
  TargetBehaviour From = TargetBehaviour::Sleep;
  TargetBehaviour To = TargetBehaviour::Sleep;
  std::vector<vk::engine::ObjectRef> paths;
  bool IsReverse = false;

  // The points in walking order (a reversed copy while IsReverse).
  const std::vector<vk::engine::ObjectRef>& Paths();
  // First and last point in walking order; nullptr when the list is too short for it.
  vk::engine::SceneObject* Start();
  vk::engine::SceneObject* End();

 private:
  std::vector<vk::engine::ObjectRef> reversed_;
};

// The route set of one stage, on "MapData/<stage>". Template properties:
//   { "Items": [ { "From": 1, "To": 2, "paths": ["Paths/SleepToy/P0", ...] }, ... ] }
// with point paths relative to the component's object, resolved when first needed.
class SceneMapData : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "SceneMapData"; }

  std::vector<SceneMapItem> Items;

  // The first item joining the two destinations, in either direction (IsReverse set
  // when it is walked from To to From); nullptr when no item fits. Every item looked
  // at is set back to forward first.
  SceneMapItem* GetMapItem(TargetBehaviour from, TargetBehaviour to);

  // Reads the template's items; false, naming the bad field, when they are malformed.
  bool ReadItems(const nlohmann::json& props, std::string& error);

 private:
  void ResolvePaths();
  std::vector<std::vector<std::string>> pointPaths_;
  bool resolved_ = true;
};

}  // namespace Vaskel
