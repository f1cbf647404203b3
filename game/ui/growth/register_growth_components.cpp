#include "ui/growth/register_growth_components.h"

#include "engine/component_factory.h"
#include "engine/scene_object.h"
#include "ui/growth/grow_form.h"
#include "ui/growth/long_click_button.h"
#include "ui/growth/scene_controllers.h"
#include "ui/growth/scene_map_data.h"

namespace Vaskel {

void RegisterGrowthComponents() {
  using vk::engine::Component;
  using vk::engine::ComponentFactory;
  using vk::engine::SceneObject;
  ComponentFactory::Register("GrowForm", [](SceneObject& owner, const nlohmann::json&, std::string&) -> Component* {
    return owner.AddComponent<GrowForm>();
  });
  ComponentFactory::Register("LongClickButton",
                             [](SceneObject& owner, const nlohmann::json&, std::string&) -> Component* {
                               return owner.AddComponent<LongClickButton>();
                             });
  ComponentFactory::Register("SceneMapData",
                             [](SceneObject& owner, const nlohmann::json& props, std::string& error) -> Component* {
                               SceneMapData probe;
                               if (!probe.ReadItems(props, error)) {
                                 error = owner.Path() + ": " + error;
                                 return nullptr;
                               }
                               auto* data = owner.AddComponent<SceneMapData>();
                               data->ReadItems(props, error);
                               return data;
                             });
  ComponentFactory::Register(
      "SceneChildController", [](SceneObject& owner, const nlohmann::json& props, std::string& error) -> Component* {
        if (!props.is_object() || !props.value("chairObj", nlohmann::json()).is_string() ||
            !props.value("qimaAni", nlohmann::json()).is_string()) {
          error = owner.Path() + ": SceneChildController needs \"chairObj\" and \"qimaAni\" (paths below the scene)";
          return nullptr;
        }
        auto* c = owner.AddComponent<SceneChildController>();
        c->chairPath = props["chairObj"].get<std::string>();
        c->ridePath = props["qimaAni"].get<std::string>();
        return c;
      });
  ComponentFactory::Register("SceneSmallSchoolController",
                             [](SceneObject& owner, const nlohmann::json&, std::string&) -> Component* {
                               return owner.AddComponent<SceneSmallSchoolController>();
                             });
}

}  // namespace Vaskel
