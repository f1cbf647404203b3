/*
 * Builds battle components from template JSON. RegisterBattleLookComponents ties each type name to
 * a maker, which adds the component to its owner and copies the properties into it through Read
 * and ReadVec3. A maker returns null with a message in error when a property is bad, and otherwise
 * returns the new component. Properties that are left out keep the component's own defaults.
 */
#include "battle/battle_look_components.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/ai_motion_controller.h"
#include "battle/ai_role_controller.h"
#include "battle/anim_component.h"
#include "battle/camera_script.h"
#include "battle/shake_camera.h"
#include "engine/component_factory.h"
#include "engine/scene_object.h"

namespace Vaskel {

namespace {
using nlohmann::json;
using vk::engine::Component;
using vk::engine::ComponentFactory;
using vk::engine::SceneObject;

// Reads one optional member into `into`; a member of the wrong type is an error that
// names the component type and the member.
template <class T>
bool Read(const json& props, const char* type, const char* key, T& into, std::string& error) {
  auto it = props.find(key);
  // An absent member is a success and leaves into as it was. A member that is present but null is
  // not absent: its conversion throws and is reported.
  if (it == props.end()) return true;
  try {
    // The conversion finishes before the assignment, so a failed one does not leave a half-read
    // value in into.
    into = it->get<T>();
    return true;
  } catch (const json::exception&) {
    error = std::string(type) + "." + key + ": unexpected value " + it->dump();
    return false;
  }
}

bool ReadVec3(const json& props, const char* type, const char* key, vk::engine::Vec3& into, std::string& error) {
  std::vector<float> v;
  // Checked here because Read also succeeds on an absent key; v would then be empty and fail the
  // size test below.
  if (!props.contains(key)) return true;
  if (!Read(props, type, key, v, error)) return false;
  // An array such as [1, 2] converts without trouble, so the length needs its own test before v[2]
  // is read.
  if (v.size() != 3) {
    error = std::string(type) + "." + key + ": needs three numbers";
    return false;
  }
  into = {v[0], v[1], v[2]};
  return true;
}

Component* MakeAnimComponent(SceneObject& owner, const json& props, std::string& error) {
  auto* c = owner.AddComponent<AnimComponent>();
  const char* t = "AnimComponent";
  // The && chain stops at the first bad member, so error names that one and is not overwritten by
  // later reads.
  bool ok = Read(props, t, "AnimationClips", c->AnimationClips, error) &&
            Read(props, t, "IdleAnimation", c->IdleAnimation, error) &&
            Read(props, t, "RunAnimation", c->RunAnimation, error) &&
            Read(props, t, "JumpAnimation", c->JumpAnimation, error) &&
            Read(props, t, "Attack1Animation", c->Attack1Animation, error) &&
            Read(props, t, "Attack2Animation", c->Attack2Animation, error) &&
            Read(props, t, "WinAnimation", c->WinAnimation, error) && Read(props, t, "Speed", c->Speed, error);
  return ok ? c : nullptr;
}

Component* MakeRoleController(SceneObject& owner, const json& props, std::string& error) {
  std::vector<std::string> roles, thieves, police;
  const char* t = "AiRoleController";
  // The lists hold path strings, not objects, so they are read into locals first and resolved once
  // the component has an owner to search under.
  if (!Read(props, t, "RoleLsit", roles, error) || !Read(props, t, "ThiefList", thieves, error) ||
      !Read(props, t, "PoliceList", police, error))
    return nullptr;
  auto* c = owner.AddComponent<AiRoleController>();
  return c->ResolveLists(roles, thieves, police, error) ? c : nullptr;
}

// The template keys lack the m prefix of the fields they fill, and fCycleCount goes to
// mFCycleCount; renaming a field must not change its key.
Component* MakeFwShake(SceneObject& owner, const json& props, std::string& error) {
  auto* c = owner.AddComponent<VKShakeCamera>();
  const char* t = "VKShakeCamera";
  bool ok = ReadVec3(props, t, "positionShake", c->mPositionShake, error) &&
            ReadVec3(props, t, "angleShake", c->mAngleShake, error) &&
            Read(props, t, "cycleTime", c->mCycleTime, error) && Read(props, t, "cycleCount", c->mCycleCount, error) &&
            Read(props, t, "fCycleCount", c->mFCycleCount, error) && Read(props, t, "fixShake", c->mFixShake, error) &&
            Read(props, t, "unscaleTime", c->mUnscaleTime, error) && Read(props, t, "bothDir", c->mBothDir, error) &&
            Read(props, t, "autoDisable", c->mAutoDisable, error);
  return ok ? c : nullptr;
}

// Unlike the maker above, the keys here equal the field names.
Component* MakeGameShake(SceneObject& owner, const json& props, std::string& error) {
  auto* c = owner.AddComponent<ShakeCamera>();
  const char* t = "ShakeCamera";
  bool ok = Read(props, t, "shakeLevel", c->shakeLevel, error) &&
            Read(props, t, "setShakeTime", c->setShakeTime, error) && Read(props, t, "shakeFps", c->shakeFps, error) &&
            Read(props, t, "shakeDelta", c->shakeDelta, error);
  return ok ? c : nullptr;
}
}  // namespace

// The names are the ones templates use, so changing one breaks the templates that mention it.
void RegisterBattleLookComponents() {
  ComponentFactory::Register("AnimComponent", MakeAnimComponent);
  ComponentFactory::Register("AiRoleController", MakeRoleController);
  // This type takes no properties, so its maker ignores them and has no failure to report.
  ComponentFactory::Register("AiMotionController", [](SceneObject& owner, const json&, std::string&) -> Component* {
    return owner.AddComponent<AiMotionController>();
  });
  ComponentFactory::Register("CameraScript", [](SceneObject& owner, const json&, std::string&) -> Component* {
    return owner.AddComponent<CameraScript>();
  });
  ComponentFactory::Register("VKShakeCamera", MakeFwShake);
  ComponentFactory::Register("ShakeCamera", MakeGameShake);
}

}  // namespace Vaskel
