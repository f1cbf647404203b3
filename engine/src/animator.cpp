#include <algorithm>
#include <cmath>

#include "engine/animation.h"
#include "engine/component_factory.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace vk::engine {

namespace {
// Needs at least one key, in time order: SamplePose skips empty lists and AddState does the
// sorting. Times outside the keys hold the first or last value. Between them the gap is blended
// linearly: with keys at 0 and 2, t = 0.5 gives f = 0.25.
Vec3 SampleKeys(const std::vector<Vec3Key>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly between the first and last times, so this search stops
  // at neither begin() nor end() and next - 1 is valid. Two inner keys of equal time make a step:
  // at that very time the later one in the list is used.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Vec3Key& k) { return v < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float f = span > 0 ? (t - prev->time) / span : 1;
  return Lerp(prev->value, next->value, f);
}

// Keys hold Euler angles, but the blend is a Slerp between two quaternions, not a mix of the
// angles. Two keys a full turn apart name the same orientation, so a spin needs keys in between.
Quat SampleRotation(const std::vector<Vec3Key>& keys, float t) {
  if (t <= keys.front().time) return Quat::Euler(keys.front().value);
  if (t >= keys.back().time) return Quat::Euler(keys.back().value);
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Vec3Key& k) { return v < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float f = span > 0 ? (t - prev->time) / span : 1;
  return Slerp(Quat::Euler(prev->value), Quat::Euler(next->value), f);
}

// CurrentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoState;
}  // namespace

// Sampling relies on the sort done here; being stable, it keeps keys of equal time in the order
// given. A known name replaces the old state in its slot, so current_ still points at the right
// name. New names go to the end, which makes the first one added the state played when no default
// is set.
void Animator::AddState(AnimatorStateDef state) {
  for (auto& curve : state.curves)
    for (auto* keys : {&curve.position, &curve.rotation, &curve.scale})
      std::stable_sort(keys->begin(), keys->end(), [](const Vec3Key& a, const Vec3Key& b) { return a.time < b.time; });
  int i = IndexOf(state.name);
  if (i >= 0)
    states_[i] = std::move(state);
  else
    states_.push_back(std::move(state));
}

int Animator::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::HasState(std::string_view name) const { return IndexOf(name) >= 0; }

// Use the result before the next AddState, which may overwrite or move the state it points to.
const AnimatorStateDef* Animator::FindState(std::string_view name) const {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &states_[i];
}

std::vector<std::string> Animator::StateNames() const {
  std::vector<std::string> names;
  for (auto& s : states_) names.push_back(s.name);
  return names;
}

const std::string& Animator::CurrentStateName() const {
  return current_ >= 0 ? states_[current_].name : kNoState;
}

bool Animator::IsInState(std::string_view name) const { return current_ >= 0 && states_[current_].name == name; }

// Neither wrapped nor clamped: a looping state of length 2 with stateTime_ at 5 gives 2.5, two
// full passes and a half. A playing state without length counts as finished.
float Animator::NormalizedTime() const {
  if (current_ < 0) return 0;
  float len = states_[current_].length;
  return len > 0 ? static_cast<float>(stateTime_ / len) : 1.0f;
}

// Clock seconds for one pass at the present speeds: length 3 with speed_ 1 and a state speed of 2
// gives 1.5. Backward play takes just as long, hence fabs. At a rate of 0 the plain length is
// returned, as the division has no answer.
float Animator::CurrentStateLength() const {
  if (current_ < 0) return 0;
  const auto& s = states_[current_];
  float rate = std::fabs(speed_ * s.speed);
  return rate > 0 ? s.length / rate : s.length;
}

// Also acts on the state now playing, from the next Advance on; the time already played is kept.
bool Animator::SetStateSpeed(std::string_view state, float speed) {
  int i = IndexOf(state);
  if (i < 0) return false;
  states_[i].speed = speed;
  return true;
}

// Sets the clock but writes no transform; the new pose appears with the next Advance. The index
// must be valid. Starting a state of length 4 at 0.5 puts stateTime_ at 2.
void Animator::Begin(int index, float normalizedTime) {
  current_ = index;
  stateTime_ = static_cast<double>(normalizedTime) * states_[index].length;
}

// Cuts to the state at once, dropping a running fade. An unknown name logs a warning and leaves
// the present playback as it was.
bool Animator::Play(std::string_view state, float normalizedTime) {
  int i = IndexOf(state);
  if (i < 0) {
    Log::Warning("Animator::Play: no state '" + std::string(state) + "' on '" + Owner().Path() + "'");
    return false;
  }
  // Marks an explicit choice, so that PlayDefaultState does not start the default on a later
  // enable, even after Stop.
  defaultChosen_ = true;
  fadeDuration_ = 0;
  fadeFrom_.clear();
  Begin(i, normalizedTime);
  return true;
}

bool Animator::CrossFade(std::string_view state, float fadeSeconds) {
  int i = IndexOf(state);
  if (i < 0) {
    Log::Warning("Animator::CrossFade: no state '" + std::string(state) + "' on '" + Owner().Path() + "'");
    return false;
  }
  // Written as a negation so that NaN, like zero and negative durations, becomes a plain cut.
  if (!(fadeSeconds > 0)) return Play(state);
  // Snapshot what is shown now for every object either state moves, so the blend
  // starts from the real pose even in the middle of an earlier fade.
  std::vector<std::string> paths;
  // current_ may be -1 here, in which case just the new state's objects are captured. A path used
  // by both states is stored once, so the blend handles it once.
  for (int s : {current_, i})
    if (s >= 0)
      for (auto& c : states_[s].curves)
        if (std::find(paths.begin(), paths.end(), c.path) == paths.end()) paths.push_back(c.path);
  fadeFrom_.clear();
  for (auto& path : paths) {
    Pose p;
    p.path = path;
    // A path that finds no object is stored with its has flags unset, so Advance blends no channel
    // for it.
    if (SceneObject* o = Resolve(path)) {
      const Transform& t = o->GetTransform();
      p.hasPosition = p.hasRotation = p.hasScale = true;
      p.position = t.LocalPosition();
      p.rotation = t.LocalRotation();
      p.scale = t.LocalScale();
    }
    fadeFrom_.push_back(p);
  }
  defaultChosen_ = true;
  fadeDuration_ = fadeSeconds;
  fadeElapsed_ = 0;
  Begin(i, 0);
  return true;
}

// The object stays in the pose last written. defaultChosen_ is left alone, so once a state has
// been chosen, enabling the object again does not restart the default.
void Animator::Stop() {
  current_ = -1;
  stateTime_ = 0;
  fadeDuration_ = 0;
  fadeFrom_.clear();
}

SceneObject* Animator::Resolve(const std::string& path) const {
  if (path.empty()) return &Owner();
  // A figure's limbs are found once, not by name on every frame. The kept object still
  // counts while it lives under this animator at the path's depth with the path's last
  // name; a limb moved or renamed is searched again.
  auto it = limbs_.find(path);
  if (it != limbs_.end()) {
    if (SceneObject* o = it->second.object.Get()) {
      const SceneObject* up = o;
      for (int i = 0; i < it->second.depth && up; ++i) up = up->Parent();
      if (up == &Owner() && o->Name() == std::string_view(path).substr(path.rfind('/') + 1)) return o;
    }
  }
  SceneObject* found = Owner().FindChild(path);
  limbs_[path] = {ObjectRef(found), static_cast<int>(std::count(path.begin(), path.end(), '/')) + 1};
  return found;
}

// Appends one Pose per curve. The has flags mark the channels that have keys, and WritePose leaves
// the others alone, so a curve with rotation keys alone does not reset the position.
void Animator::SamplePose(const AnimatorStateDef& state, float seconds, std::vector<Pose>& out) const {
  for (auto& c : state.curves) {
    Pose p;
    p.path = c.path;
    if (!c.position.empty()) {
      p.hasPosition = true;
      p.position = SampleKeys(c.position, seconds);
    }
    if (!c.rotation.empty()) {
      p.hasRotation = true;
      p.rotation = SampleRotation(c.rotation, seconds);
    }
    if (!c.scale.empty()) {
      p.hasScale = true;
      p.scale = SampleKeys(c.scale, seconds);
    }
    out.push_back(std::move(p));
  }
}

void Animator::WritePose(const std::vector<Pose>& pose) {
  for (auto& p : pose) {
    SceneObject* o = Resolve(p.path);
    if (!o) continue;  // a missing limb leaves the rest of the figure moving
    Transform& t = o->GetTransform();
    if (p.hasPosition) t.SetLocalPosition(p.position);
    if (p.hasRotation) t.SetLocalRotation(p.rotation);
    if (p.hasScale) t.SetLocalScale(p.scale);
  }
}

bool Animator::Moving() const {
  if (current_ < 0) return false;
  if (fadeDuration_ > 0) return true;
  const AnimatorStateDef& st = states_[static_cast<size_t>(current_)];
  const double rate = speed_ * st.speed;
  if (rate == 0) return false;
  if (st.loop) return true;
  return rate > 0 ? stateTime_ < st.length : stateTime_ > 0;
}

// Progress is measured in lengths before and after the step, so that the ends crossed can be
// counted once the pose is written. A negative speed product runs the state backwards.
void Animator::Advance(double dt) {
  if (current_ < 0) return;
  const int playing = current_;
  const AnimatorStateDef& st = states_[playing];
  const double len = st.length;
  const double before = len > 0 ? stateTime_ / len : 1;
  stateTime_ += dt * speed_ * st.speed;
  const double after = len > 0 ? stateTime_ / len : 1;

  // Looped time is wrapped with floor so that backward play stays in range: with length 2, a time
  // of -0.5 becomes -0.5 + 2 = 1.5. Other states are clamped and hold their first or last pose.
  float seconds;
  if (len <= 0)
    seconds = 0;
  else if (st.loop)
    seconds = static_cast<float>(stateTime_ - std::floor(stateTime_ / len) * len);
  else
    seconds = static_cast<float>(std::clamp(stateTime_, 0.0, len));
  std::vector<Pose> pose;
  SamplePose(st, seconds, pose);

  // The fade advances by dt alone, without the speeds, so it lasts the seconds asked for however
  // fast the state plays.
  if (fadeDuration_ > 0) {
    fadeElapsed_ += dt;
    float w = static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_));
    std::vector<Pose> blended;
    // Walks the snapshot rather than the new pose, so objects moved by the old state alone are
    // included. A channel without keys in the new state is blended towards its own start value and
    // so keeps still.
    for (const Pose& from : fadeFrom_) {
      Pose b = from;
      auto to = std::find_if(pose.begin(), pose.end(), [&](const Pose& p) { return p.path == from.path; });
      bool has = to != pose.end();
      if (from.hasPosition) b.position = Lerp(from.position, has && to->hasPosition ? to->position : from.position, w);
      if (from.hasRotation) b.rotation = Slerp(from.rotation, has && to->hasRotation ? to->rotation : from.rotation, w);
      if (from.hasScale) b.scale = Lerp(from.scale, has && to->hasScale ? to->scale : from.scale, w);
      blended.push_back(std::move(b));
    }
    pose = std::move(blended);
    // At full weight the blend equals the new state's samples, so the snapshot can go and later
    // steps write the samples directly.
    if (w >= 1) {
      fadeDuration_ = 0;
      fadeFrom_.clear();
    }
  }
  WritePose(pose);

  // End events go last: a handler may Play another state or destroy the figure.
  int ends = 0;
  // One long step may end several passes: going from 0.9 to 3.2 lengths gives 3 ends. Backward
  // play would give a negative count, which is held at 0. A state that does not loop reports once,
  // on the step that reaches 1.
  if (st.loop && len > 0)
    ends = static_cast<int>(std::max(0.0, std::floor(after) - std::floor(before)));
  else if (before < 1 && after >= 1)
    ends = 1;
  // Copied because a handler may add or replace states, and st refers into that list.
  std::string name = st.name;
  for (int k = 0; k < ends && onStateEnd; ++k) {
    // Calling a copy lets the handler replace or clear onStateEnd without destroying the function
    // that is running.
    auto fn = onStateEnd;
    fn(name);
    if (current_ != playing) break;  // the handler moved on to another state
  }
}

void Animator::OnEnable() {
  GetEngine().Service<AnimatorSystem>().Add(*this);
  PlayDefaultState();
}

// Called on enable and again by the factory, since the first enable may come before the states are
// parsed; with no states it leaves defaultChosen_ unset, so the later call still works. An unset
// defaultState_ starts the first state, an empty one starts nothing.
void Animator::PlayDefaultState() {
  if (!defaultChosen_ && current_ < 0 && !states_.empty()) {
    defaultChosen_ = true;
    if (!defaultState_ && !states_.empty())
      Begin(0, 0);
    else if (defaultState_ && !defaultState_->empty())
      Play(*defaultState_);
  }
}

// With no system found there is no list to leave.
void Animator::OnDisable() {
  if (auto* s = GetEngine().FindService<AnimatorSystem>()) s->Remove(*this);
}

// ---- template JSON ----------------------------------------------------------------

namespace {
// A key such as [0.5, 0, 90, 0] means time 0.5 and value (0, 90, 0). Keys are appended while
// reading, so after a failure out holds those before the bad one.
bool ReadKeys(const nlohmann::json& j, const std::string& where, std::vector<Vec3Key>& out, std::string& error) {
  if (!j.is_array()) {
    error = where + ": expected a list of [time, x, y, z] keys";
    return false;
  }
  for (size_t k = 0; k < j.size(); ++k) {
    const auto& key = j[k];
    bool ok = key.is_array() && key.size() == 4;
    for (size_t c = 0; ok && c < 4; ++c) ok = key[c].is_number();
    if (!ok) {
      error = where + "[" + std::to_string(k) + "]: expected [time, x, y, z] numbers";
      return false;
    }
    out.push_back({key[0].get<float>(), {key[1].get<float>(), key[2].get<float>(), key[3].get<float>()}});
  }
  return true;
}
}  // namespace

bool Animator::ParseStates(const nlohmann::json& props, Animator& into, std::string& error) {
  const std::string base = "Animator";
  if (!props.is_object()) {
    error = base + ": properties must be an object";
    return false;
  }
  if (props.contains("speed")) {
    if (!props["speed"].is_number()) {
      error = base + ".speed: expected a number";
      return false;
    }
    into.speed_ = props["speed"].get<float>();
  }
  std::vector<AnimatorStateDef> states;
  if (props.contains("states")) {
    const auto& list = props["states"];
    if (!list.is_array()) {
      error = base + ".states: expected a list";
      return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = base + ".states[" + std::to_string(i) + "]";
      const auto& s = list[i];
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
        error = at + ": a state needs a non-empty \"name\"";
        return false;
      }
      AnimatorStateDef def;
      def.name = s["name"].get<std::string>();
      const std::string named = at + " '" + def.name + "'";
      for (const char* field : {"length", "speed"}) {
        if (!s.contains(field)) continue;
        if (!s[field].is_number()) {
          error = named + "." + field + ": expected a number";
          return false;
        }
      }
      if (s.contains("length")) def.length = s["length"].get<float>();
      if (def.length < 0) {
        error = named + ".length: must not be negative";
        return false;
      }
      if (s.contains("speed")) def.speed = s["speed"].get<float>();
      if (s.contains("loop")) {
        if (!s["loop"].is_boolean()) {
          error = named + ".loop: expected true or false";
          return false;
        }
        def.loop = s["loop"].get<bool>();
      }
      if (s.contains("curves")) {
        const auto& curves = s["curves"];
        if (!curves.is_array()) {
          error = named + ".curves: expected a list";
          return false;
        }
        for (size_t c = 0; c < curves.size(); ++c) {
          const std::string cat = named + ".curves[" + std::to_string(c) + "]";
          const auto& cj = curves[c];
          if (!cj.is_object()) {
            error = cat + ": expected an object";
            return false;
          }
          TransformCurve curve;
          if (cj.contains("path")) {
            if (!cj["path"].is_string()) {
              error = cat + ".path: expected a string";
              return false;
            }
            curve.path = cj["path"].get<std::string>();
          }
          if (cj.contains("position") && !ReadKeys(cj["position"], cat + ".position", curve.position, error))
            return false;
          if (cj.contains("rotation") && !ReadKeys(cj["rotation"], cat + ".rotation", curve.rotation, error))
            return false;
          if (cj.contains("scale") && !ReadKeys(cj["scale"], cat + ".scale", curve.scale, error)) return false;
          def.curves.push_back(std::move(curve));
        }
      }
      for (auto& earlier : states)
        if (earlier.name == def.name) {
          error = named + ": a state of that name is already defined";
          return false;
        }
      states.push_back(std::move(def));
    }
  }
  if (props.contains("defaultState")) {
    if (!props["defaultState"].is_string()) {
      error = base + ".defaultState: expected a string";
      return false;
    }
    std::string d = props["defaultState"].get<std::string>();
    bool known = d.empty() || std::any_of(states.begin(), states.end(), [&](auto& s) { return s.name == d; });
    if (!known) {
      error = base + ".defaultState: no state named '" + d + "'";
      return false;
    }
    into.defaultState_ = d;
  }
  for (auto& s : states) into.AddState(std::move(s));
  return ParseParameters(props, into, error);
}

void RegisterAnimatorComponent() {
  ComponentFactory::Register("Animator", [](SceneObject& owner, const nlohmann::json& props, std::string& error)
                                             -> Component* {
    // Parsed into a detached animator first, so a bad template adds nothing to the object.
    Animator probe;
    if (!Animator::ParseStates(props, probe, error)) {
      error = owner.Path() + ": " + error;
      return nullptr;
    }
    auto* a = owner.AddComponent<Animator>();
    // The same properties have just parsed into the probe, so the result is not tested again.
    Animator::ParseStates(props, *a, error);
    a->PlayDefaultState();
    return a;
  });
}

// ---- AnimatorSystem ---------------------------------------------------------------

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddPhaseHook(Phase::Animation, [this] { AdvanceAll(); });
  wakeId_ = engine_.AddWakeSource([this] {
    Scene& scene = engine_.GetScene();
    for (Handle h : animators_) {
      auto* a = dynamic_cast<Animator*>(scene.GetComponent(h));
      if (a && a->IsActiveAndEnabled() && a->Moving()) return engine_.GetClock().realtimeSinceStartup;
    }
    return Engine::kNever;
  });
}

AnimatorSystem::~AnimatorSystem() {
  engine_.RemovePhaseHook(hookId_);
  engine_.RemoveWakeSource(wakeId_);
}

// Adding twice is harmless: a second entry would advance the animator twice a frame.
void AnimatorSystem::Add(Animator& a) {
  Handle h = a.GetHandle();
  if (std::find(animators_.begin(), animators_.end(), h) == animators_.end()) animators_.push_back(h);
}

void AnimatorSystem::Remove(Animator& a) {
  Handle h = a.GetHandle();
  animators_.erase(std::remove(animators_.begin(), animators_.end(), h), animators_.end());
}

// Uses the scaled deltaTime, so a timeScale of 0 freezes the animators.
void AnimatorSystem::AdvanceAll() {
  const double dt = engine_.GetClock().deltaTime;
  Scene& scene = engine_.GetScene();
  // A snapshot: end-of-state handlers may enable or disable animators.
  std::vector<Handle> list = animators_;
  for (Handle h : list) {
    // Looked up at its turn, because a handler run earlier in this loop may have removed or
    // disabled it. An animator added meanwhile waits for the next frame.
    auto* a = dynamic_cast<Animator*>(scene.GetComponent(h));
    if (a && a->IsActiveAndEnabled()) a->Advance(dt);
  }
  // Drops the handles of components that are gone.
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                  [&](Handle h) { return scene.GetComponent(h) == nullptr; }),
                   animators_.end());
}

}  // namespace vk::engine
