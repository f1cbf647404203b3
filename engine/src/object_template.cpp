#include "engine/object_template.h"

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "engine/component_factory.h"
#include "engine/json_fields.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace vk::engine {

namespace {

// Deep enough for any authored form; shallow enough that a hostile file cannot run
// the recursive checks out of stack.
constexpr int kMaxDepth = 64;

// A function-local static exists from its first use, so a resolver can be set even during static
// initialisation.
LayerNameResolver& Resolver() {
  static LayerNameResolver resolver;
  return resolver;
}

std::optional<int> BuiltinLayer(std::string_view name) {
  static constexpr std::pair<std::string_view, int> kLayers[] = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
  for (auto [n, v] : kLayers)
    if (n == name) return v;
  return std::nullopt;
}

std::string Where(const std::string& asset, const std::string& path) {
  return asset + ": object \"" + path + "\"";
}

// The finite check matters for templates built in code, since JSON text has no way to write NaN or
// infinity.
bool IsVec3(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const auto& v : j)
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  return true;
}

Vec3 ToVec3(const nlohmann::json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Checks one object and then its children, stopping at the first problem. The path grows with each
// level, as in "Menu/Panel/Button", so that the message names the offending object. Keys it does
// not know are ignored. An empty parentPath marks the root, which works because names may not be
// empty.
bool Validate(const nlohmann::json& obj, const std::string& asset, const std::string& parentPath,
              int depth, std::string& error) {
  if (!obj.is_object()) {
    error = asset + ": " + (parentPath.empty() ? std::string("the root") : "a child of \"" + parentPath + "\"") +
            " is " + obj.type_name() + ", not an object";
    return false;
  }
  auto name = obj.find("name");
  if (name == obj.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    error = asset + ": " + (parentPath.empty() ? std::string("the root") : "a child of \"" + parentPath + "\"") +
            " needs a non-empty string \"name\"";
    return false;
  }
  const std::string& n = name->get_ref<const std::string&>();
  std::string path = parentPath.empty() ? n : parentPath + "/" + n;
  auto bad = [&](const std::string& what) {
    error = Where(asset, path) + ": " + what;
    return false;
  };
  // The slash separates names in paths, so one inside a name would make a path ambiguous.
  if (n.find('/') != std::string::npos) return bad("a name may not contain '/'");
  // The root has depth 0, so depth 64 still passes and 65 fails. The check comes before the
  // children are visited, which bounds the recursion.
  if (depth > kMaxDepth) return bad("nested deeper than " + std::to_string(kMaxDepth) + " levels");
  if (auto it = obj.find("tag"); it != obj.end() && !it->is_string()) return bad("\"tag\" must be a string");
  if (auto it = obj.find("active"); it != obj.end() && !it->is_boolean())
    return bad("\"active\" must be true or false");
  if (auto it = obj.find("layer"); it != obj.end()) {
    if (it->is_number_integer()) {
      // An unsigned number too large for int64 turns negative here and is refused with the rest.
      auto v = it->get<std::int64_t>();
      if (v < 0 || v > 31) return bad("\"layer\" " + it->dump() + " is outside 0..31");
    } else if (!it->is_string()) {
      return bad("\"layer\" must be a layer name or a number 0..31");
    }
  }
  for (const char* key : {"position", "rotation", "scale"})
    if (auto it = obj.find(key); it != obj.end() && !IsVec3(*it))
      return bad(std::string("\"") + key + "\" must be an array of three numbers, got " + it->dump());
  if (auto it = obj.find("components"); it != obj.end()) {
    if (!it->is_array()) return bad("\"components\" must be an array");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& c = (*it)[i];
      auto type = c.is_object() ? c.find("type") : c.end();
      if (!c.is_object() || type == c.end() || !type->is_string() ||
          type->get_ref<const std::string&>().empty())
        return bad("component " + std::to_string(i) + " needs a string \"type\"");
    }
  }
  if (auto it = obj.find("children"); it != obj.end()) {
    if (!it->is_array()) return bad("\"children\" must be an array");
    for (const auto& child : *it)
      if (!Validate(child, asset, path, depth + 1, error)) return false;
  }
  return true;
}

// Links a created object to the JSON it came from, for the component pass. The source pointer
// refers into the template's tree, which must stay alive and unchanged until that pass ends.
struct Built {
  SceneObject* object;
  const nlohmann::json* source;
  std::string path;
};

// Creates an object and its subtree, each parent before its children, and appends them to out in
// that order. On failure it leaves the partial tree in the scene; InstantiateTemplate does the
// cleanup.
bool BuildObjects(Scene& scene, const nlohmann::json& j, SceneObject* parent, const std::string& parentPath,
                  const std::string& asset, std::vector<Built>& out, std::string& error) {
  const std::string& name = j["name"].get_ref<const std::string&>();
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  SceneObject* o = scene.CreateObject(name, parent);
  // Recorded before the first step that can fail, so the caller finds the root at the front of the
  // list even after an error.
  out.push_back({o, &j, path});
  if (auto it = j.find("tag"); it != j.end()) o->SetTag(it->get<std::string>());
  if (auto it = j.find("layer"); it != j.end()) {
    if (it->is_string()) {
      // Resolved anew for each instance, so a resolver installed after parsing still takes effect.
      auto layer = ResolveTemplateLayer(it->get_ref<const std::string&>());
      if (!layer) {
        error = Where(asset, path) + ": unknown layer \"" + it->get<std::string>() + "\"";
        return false;
      }
      o->SetLayer(*layer);
    } else {
      o->SetLayer(it->get<int>());
    }
  }
  auto& t = o->GetTransform();
  if (auto it = j.find("position"); it != j.end()) t.SetLocalPosition(ToVec3(*it));
  if (auto it = j.find("rotation"); it != j.end()) t.SetLocalEulerAngles(ToVec3(*it));
  if (auto it = j.find("scale"); it != j.end()) t.SetLocalScale(ToVec3(*it));
  // The root's own flag is applied last, once the tree is complete; inner objects may
  // take theirs now because nothing under an inactive root is enabled yet.
  if (parentPath.empty())
    o->SetActive(false);
  else if (auto it = j.find("active"); it != j.end())
    o->SetActive(it->get<bool>());
  if (auto it = j.find("children"); it != j.end())
    for (const auto& child : *it)
      if (!BuildObjects(scene, child, o, path, asset, out, error)) return false;
  return true;
}

// Each component's properties in build order (pre-order over the objects).
void CollectComponentProperties(const nlohmann::json& j, std::vector<nlohmann::json>& out) {
  if (auto it = j.find("components"); it != j.end())
    for (const auto& entry : *it) {
      nlohmann::json properties = entry;
      properties.erase("type");
      out.push_back(std::move(properties));
    }
  if (auto it = j.find("children"); it != j.end())
    for (const auto& child : *it) CollectComponentProperties(child, out);
}

bool AddComponents(const Built& b, const std::string& asset, const std::vector<nlohmann::json>& properties,
                   std::size_t& next, std::string& error) {
  auto it = b.source->find("components");
  if (it == b.source->end()) return true;
  for (const auto& entry : *it) {
    const std::string& type = entry["type"].get_ref<const std::string&>();
    auto where = [&] { return Where(asset, b.path) + ", component \"" + type + "\""; };
    const ComponentFactoryFn* factory = ComponentFactory::Find(type);
    if (!factory) {
      error = where() + ": unknown component type";
      return false;
    }
    std::string why;
    Component* made = nullptr;
    try {
      made = (*factory)(*b.object, properties[next++], why);
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!made) {
      error = where() + ": " + (why.empty() ? std::string("the component could not be made") : why);
      return false;
    }
  }
  return true;
}

}  // namespace

// Passing an empty resolver brings back the built-in names.
void SetTemplateLayerResolver(LayerNameResolver resolver) { Resolver() = std::move(resolver); }

std::optional<int> ResolveTemplateLayer(std::string_view name) {
  // An installed resolver has the last word: a name it does not find is not tried against the
  // built-in names.
  if (const auto& r = Resolver()) return r(name);
  return BuiltinLayer(name);
}

std::optional<ObjectTemplate> ParseObjectTemplate(std::string_view text, std::string assetName,
                                                  std::string& error) {
  ObjectTemplate tpl;
  std::string why;
  if (!ParseJsonText(text, tpl.root, why)) {
    error = assetName + ": " + why;
    return std::nullopt;
  }
  if (!Validate(tpl.root, assetName, std::string(), 0, error)) return std::nullopt;
  tpl.assetName = std::move(assetName);
  CollectComponentProperties(tpl.root, tpl.componentProperties);
  tpl.checked = true;
  return tpl;
}

SceneObject* InstantiateTemplate(Scene& scene, const ObjectTemplate& tpl, SceneObject* parent,
                                 std::string& error) {
  // Templates built by hand in code skip ParseObjectTemplate; check them the same way.
  std::vector<nlohmann::json> ownProperties;
  if (!tpl.checked) {
    if (!Validate(tpl.root, tpl.assetName, std::string(), 0, error)) return nullptr;
    CollectComponentProperties(tpl.root, ownProperties);
  }
  const auto& properties = tpl.checked ? tpl.componentProperties : ownProperties;
  std::vector<Built> built;
  bool ok = BuildObjects(scene, tpl.root, parent, std::string(), tpl.assetName, built, error);
  std::size_t next = 0;
  for (std::size_t i = 0; ok && i < built.size(); ++i)
    ok = AddComponents(built[i], tpl.assetName, properties, next, error);
  SceneObject* root = built.empty() ? nullptr : built.front().object;
  if (!ok) {
    if (root) scene.DestroyImmediate(root);
    return nullptr;
  }
  auto active = tpl.root.find("active");
  root->SetActive(active == tpl.root.end() || active->get<bool>());
  return root;
}

}  // namespace vk::engine
