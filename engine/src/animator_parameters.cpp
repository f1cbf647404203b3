#include <algorithm>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace vk::engine {

void Animator::AddIntegerParameter(std::string name, int value) {
  for (auto& [n, v] : integers_)
    if (n == name) {
      v = value;
      return;
    }
  integers_.emplace_back(std::move(name), value);
}

bool Animator::HasParameter(std::string_view name) const {
  return std::any_of(integers_.begin(), integers_.end(), [&](auto& p) { return p.first == name; });
}

int Animator::GetInteger(std::string_view name) const {
  for (auto& [n, v] : integers_)
    if (n == name) return v;
  return 0;
}

bool Animator::SetInteger(std::string_view name, int value) {
  for (auto& [n, v] : integers_) {
    if (n != name) continue;
    if (v != value) {
      v = value;
      ApplyTransitions();
    }
    return true;
  }
  Log::Warning("Animator::SetInteger: no parameter '" + std::string(name) + "' on '" + Owner().Path() + "'");
  return false;
}

bool Animator::AddTransition(AnimatorTransitionDef transition) {
  if (!HasParameter(transition.parameter) || !HasState(transition.to)) {
    Log::Warning("Animator::AddTransition: unknown parameter '" + transition.parameter + "' or state '" +
                 transition.to + "'");
    return false;
  }
  transitions_.push_back(std::move(transition));
  return true;
}

void Animator::ApplyTransitions() {
  for (const auto& t : transitions_) {
    if (GetInteger(t.parameter) != t.equals) continue;
    if (!IsInState(t.to)) CrossFade(t.to, t.fade);
    return;
  }
}

bool Animator::ParseParameters(const nlohmann::json& props, Animator& into, std::string& error) {
  const std::string base = "Animator";
  if (props.contains("parameters")) {
    const auto& params = props["parameters"];
    if (!params.is_object()) {
      error = base + ".parameters: expected an object of names and integers";
      return false;
    }
    for (auto it = params.begin(); it != params.end(); ++it) {
      if (!it.value().is_number_integer()) {
        error = base + ".parameters." + it.key() + ": expected an integer";
        return false;
      }
      into.AddIntegerParameter(it.key(), it.value().get<int>());
    }
  }
  if (!props.contains("transitions")) return true;
  const auto& list = props["transitions"];
  if (!list.is_array()) {
    error = base + ".transitions: expected a list";
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = base + ".transitions[" + std::to_string(i) + "]";
    const auto& t = list[i];
    if (!t.is_object() || !t.contains("when") || !t["when"].is_string() || !t.contains("to") ||
        !t["to"].is_string() || !t.contains("equals") || !t["equals"].is_number_integer()) {
      error = at + ": a transition needs \"when\" (a parameter), \"equals\" (an integer) and \"to\" (a state)";
      return false;
    }
    AnimatorTransitionDef def;
    def.parameter = t["when"].get<std::string>();
    def.equals = t["equals"].get<int>();
    def.to = t["to"].get<std::string>();
    if (t.contains("fade")) {
      if (!t["fade"].is_number()) {
        error = at + ".fade: expected a number";
        return false;
      }
      def.fade = t["fade"].get<float>();
    }
    if (!into.HasParameter(def.parameter)) {
      error = at + ".when: no parameter named '" + def.parameter + "'";
      return false;
    }
    if (!into.HasState(def.to)) {
      error = at + ".to: no state named '" + def.to + "'";
      return false;
    }
    into.transitions_.push_back(std::move(def));
  }
  return true;
}

}  // namespace vk::engine
