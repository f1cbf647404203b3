#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vk::engine {

class Scene;
class SceneObject;

// An authored object tree. The file is one JSON object describing the root:
//
//   {
//     "name": "HeroForm",            string, required
//     "tag": "Player",               string, default "Untagged"
//     "layer": "UI" or 5,            layer name (through the layer resolver) or 0..31
//     "active": true,                default true
//     "position": [x, y, z],         local position, default [0, 0, 0]
//     "rotation": [ex, ey, ez],      local Euler angles in degrees, default [0, 0, 0]
//     "scale": [x, y, z],            local scale, default [1, 1, 1]
//     "components": [                created in order through ComponentFactory
//       {"type": "Image", ...properties handed to the factory}
//     ],
//     "children": [ {object}, ... ]  same form, in sibling order
//   }
//
// Unknown members are ignored so that tools may annotate templates.
struct ObjectTemplate {
  std::string assetName;
  nlohmann::json root;
  // Made by ParseObjectTemplate: the tree already checked, and every component's
  // properties (its entry less "type") in the order objects are built, so that a
  // battle instantiating hundreds of tiles neither checks nor copies them again.
  bool checked = false;
  std::vector<nlohmann::json> componentProperties;
};

// Checks the whole shape up front (member types, vectors of three numbers, component
// entries with a "type") so that a bad file is refused before anything is built.
// Component types are looked up only when instantiating: factories may register later.
std::optional<ObjectTemplate> ParseObjectTemplate(std::string_view text, std::string assetName,
                                                  std::string& error);

// Builds the tree under `parent` (a root object when null). Every object exists
// before any component is added, so a component's Awake can already find its
// children; OnEnable runs once the whole tree is built. On failure the error names
// the template, the object path and the component type, nothing stays in the scene,
// and nullptr is returned.
SceneObject* InstantiateTemplate(Scene& scene, const ObjectTemplate& tpl, SceneObject* parent,
                                 std::string& error);

// Turns a layer name into its number; nullopt for an unknown name. The default knows
// the built-in names ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4,
// "UI" 5); the engine's layer table replaces it once it exists.
using LayerNameResolver = std::function<std::optional<int>(std::string_view)>;
void SetTemplateLayerResolver(LayerNameResolver resolver);
std::optional<int> ResolveTemplateLayer(std::string_view name);

}  // namespace vk::engine
