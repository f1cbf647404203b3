#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/component.h"

namespace vk::engine {

class SceneObject;

// Component types that object templates may name. A factory adds its component to
// the object and fills it from the template's JSON properties; it returns nullptr and
// sets `error` when a property is malformed.
using ComponentFactoryFn =
    std::function<Component*(SceneObject& owner, const nlohmann::json& properties, std::string& error)>;

class ComponentFactory {
 public:
  // A later registration under the same name replaces the earlier one.
  static void Register(std::string typeName, ComponentFactoryFn fn);
  static const ComponentFactoryFn* Find(std::string_view typeName);
};

}  // namespace vk::engine
