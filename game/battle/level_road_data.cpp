/*
 * Builds two kinds of component from the JSON properties of a template. Each maker first reads and
 * checks its properties into local variables and adds the component only after that, so a rejected
 * template leaves no half-filled component on its owner. A failure is a null return with the
 * reason in `error`, while a property that is absent is no failure and keeps its default.
 * Registration ties each maker to the type name that templates use.
 */
#include "battle/level_road_data.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/component_factory.h"

namespace Vaskel {

namespace {
using nlohmann::json;
using vk::engine::Component;
using vk::engine::SceneObject;

Component* MakeLevelRoadData(SceneObject& owner, const json& props, std::string& error) {
  int groundType = 0;
  std::vector<RoadItem> items;
  if (auto it = props.find("GroundType"); it != props.end()) {
    if (!it->is_number_integer()) {
      error = "LevelRoadData.GroundType: expected an integer, got " + it->dump();
      return nullptr;
    }
    groundType = it->get<int>();
  }
  if (auto it = props.find("RoadItems"); it != props.end()) {
    if (!it->is_array()) {
      error = "LevelRoadData.RoadItems: expected a list, got " + it->dump();
      return nullptr;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& entry = (*it)[i];
      // The position goes into the message, so a bad third entry is reported as
      // LevelRoadData.RoadItems[2].
      std::string where = "LevelRoadData.RoadItems[" + std::to_string(i) + "]";
      if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) {
        error = where + ": needs an integer \"id\"";
        return nullptr;
      }
      RoadItem item;
      item.id = entry["id"].get<int>();
      // An absent or null parent is accepted and leaves the reference empty, but a path that is
      // given must lead to an object below the owner.
      if (auto p = entry.find("parent"); p != entry.end() && !p->is_null()) {
        if (!p->is_string()) {
          error = where + ".parent: expected an object path";
          return nullptr;
        }
        SceneObject* target = owner.FindChild(p->get<std::string>());
        if (!target) {
          error = where + ".parent: no object \"" + p->get<std::string>() + "\" under " + owner.Path();
          return nullptr;
        }
        item.parent.Reset(target);
      }
      items.push_back(std::move(item));
    }
  }
  auto* c = owner.AddComponent<LevelRoadData>();
  c->GroundType = groundType;
  c->RoadItems = std::move(items);
  return c;
}

Component* MakeRoadCubeMaterial(SceneObject& owner, const json& props, std::string& error) {
  std::vector<vk::engine::Color> colors;
  if (auto it = props.find("materials"); it != props.end()) {
    // Road cubes pick entries 0 to 2 by index, so a list of any other length is refused.
    if (!it->is_array() || it->size() != 3) {
      error = "RoadCubeMaterial.materials: expected three hex colours, got " + it->dump();
      return nullptr;
    }
    for (const auto& c : *it) {
      if (!c.is_string()) {
        error = "RoadCubeMaterial.materials: " + c.dump() + " is not a hex colour";
        return nullptr;
      }
      colors.push_back(vk::engine::Color::FromHex(c.get<std::string>().c_str()));
    }
  }
  auto* c = owner.AddComponent<RoadCubeMaterial>();
  // Without the property the local list is empty, and assigning it would wipe out the three
  // default colours.
  if (!colors.empty()) c->materials = std::move(colors);
  return c;
}

}  // namespace

void RegisterBattleRoadComponents() {
  vk::engine::ComponentFactory::Register("LevelRoadData", &MakeLevelRoadData);
  vk::engine::ComponentFactory::Register("RoadCubeMaterial", &MakeRoadCubeMaterial);
}

}  // namespace Vaskel
