#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace vk::engine {

struct Vec3Key {
  float time = 0;  // seconds from the start of the state
  Vec3 value;
};

// Keys for one object under the animator, named by its path relative to the animator's
// object ("" is the object itself). Missing key lists leave that property alone.
struct TransformCurve {
  std::string path;
  std::vector<Vec3Key> position;  // local position
  std::vector<Vec3Key> rotation;  // local euler degrees
  std::vector<Vec3Key> scale;     // local scale
};

// From whatever state plays, the animator goes to `to` once the integer parameter
// `parameter` holds `equals`, cross-fading over `fade` seconds (0: at once).
struct AnimatorTransitionDef {
  std::string parameter;
  int equals = 0;
  std::string to;
  float fade = 0;
};

struct AnimatorStateDef {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  float speed = 1;
  std::vector<TransformCurve> curves;
};

// Named animation states with key-framed transform clips, advanced in the Animation
// phase by game time. Keys are interpolated linearly (rotations by slerp), clamped
// outside their first and last key.
//
// NormalizedTime counts whole plays in its integer part, as game engines report it:
// a looping state at 2.25 is a quarter into its third loop; a non-looping state keeps
// counting past 1 while its pose holds at the end.
//
// OnStateEnd fires with the state's name when a non-looping state reaches its end
// (once) and every time a looping state completes a loop.
//
// Template JSON ("Animator" properties):
//   { "defaultState": "Idle",            // optional; else the first state; "" plays none
//     "speed": 1,                        // optional animator-wide multiplier
//     "states": [
//       { "name": "Idle", "length": 1.0, "loop": true, "speed": 1,
//         "curves": [
//           { "path": "Body/ArmL",
//             "position": [[0, 0, 1, 0], [0.5, 0, 1.2, 0]],   // [time, x, y, z]
//             "rotation": [[0, 0, 0, 0], [0.5, 30, 0, 0]],
//             "scale":    [[0, 1, 1, 1]] } ] } ],
//     "parameters": { "Motion": 0 },     // optional integer parameters and their start values
//     "transitions": [                   // optional; tried in order when a parameter changes
//       { "when": "Motion", "equals": 3, "to": "Walk", "fade": 0.2 } ] }
class Animator : public Component {
 public:
  Animator() = default;
  const char* TypeName() const override { return "Animator"; }

  // Adds or replaces the state of that name.
  void AddState(AnimatorStateDef state);
  bool HasState(std::string_view name) const;
  const AnimatorStateDef* FindState(std::string_view name) const;
  std::vector<std::string> StateNames() const;
  // The state played when the animator is first enabled: by default the first state
  // added; an empty name plays nothing until Play is called.
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
  // Starts the default state unless a state was already chosen; called on first enable
  // and by the template factory once the states are read.
  void PlayDefaultState();

  // Plays from normalizedTime (0: the start) at once, without blending. False, with a
  // warning naming the state and object, for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0);
  // Blends from the pose shown now to the new state over fadeSeconds of game time,
  // while the new state already plays from its start.
  bool CrossFade(std::string_view state, float fadeSeconds);
  void Stop();

  bool IsPlaying() const { return current_ >= 0; }
  // Playing and not yet holding a finished state's last pose: the next frame moves.
  bool Moving() const;
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const;
  float NormalizedTime() const;
  // Seconds one play of the current state takes at the current speeds (0 when none).
  float CurrentStateLength() const;
  bool IsFading() const { return fadeDuration_ > 0; }

  void SetSpeed(float speed) { speed_ = speed; }
  float Speed() const { return speed_; }
  // Speed of one state (multiplies the animator speed).
  bool SetStateSpeed(std::string_view state, float speed);

  std::function<void(const std::string& state)> onStateEnd;

  // Integer parameters drive the transitions: setting one to a new value plays the
  // first transition whose condition now holds, unless its state already plays.
  // Setting a parameter the animator does not declare warns and changes nothing.
  void AddIntegerParameter(std::string name, int value = 0);
  bool HasParameter(std::string_view name) const;
  bool SetInteger(std::string_view name, int value);
  // 0 for a parameter the animator does not declare.
  int GetInteger(std::string_view name) const;
  // Adds a transition; false, with a warning, when its parameter or state is unknown.
  bool AddTransition(AnimatorTransitionDef transition);

  // Advances the current state by dt seconds and writes the pose; the AnimatorSystem
  // calls it each frame.
  void Advance(double dt);

  // Fills an animator from template JSON; false with a message naming the bad field.
  static bool ParseStates(const nlohmann::json& properties, Animator& into, std::string& error);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pose {
    std::string path;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };
  int IndexOf(std::string_view name) const;
  void Begin(int index, float normalizedTime);
  void SamplePose(const AnimatorStateDef& state, float seconds, std::vector<Pose>& out) const;
  void WritePose(const std::vector<Pose>& pose);
  void ApplyTransitions();
  static bool ParseParameters(const nlohmann::json& properties, Animator& into, std::string& error);
  SceneObject* Resolve(const std::string& path) const;

  struct Limb {
    ObjectRef object;
    int depth = 0;  // segments of the path
  };
  mutable std::unordered_map<std::string, Limb> limbs_;
  std::vector<AnimatorStateDef> states_;
  std::optional<std::string> defaultState_;
  bool defaultChosen_ = false;
  int current_ = -1;
  double stateTime_ = 0;  // seconds into the current state, at its own speed
  float speed_ = 1;
  double fadeDuration_ = 0;
  double fadeElapsed_ = 0;
  std::vector<Pose> fadeFrom_;  // the pose shown when the fade began
  std::vector<std::pair<std::string, int>> integers_;
  std::vector<AnimatorTransitionDef> transitions_;
};

// Advances every enabled Animator in the Animation phase.
class AnimatorSystem : public EngineService {
 public:
  explicit AnimatorSystem(Engine& engine);
  ~AnimatorSystem() override;
  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  void AdvanceAll();
  Engine& engine_;
  int hookId_ = 0;
  int wakeId_ = 0;
  std::vector<Handle> animators_;
};

// Registers the "Animator" template component.
void RegisterAnimatorComponent();

}  // namespace vk::engine
