#include <gtest/gtest.h>

#include <string>

#include "engine/animation.h"
#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/time_components.h"

using namespace vk::engine;

namespace {

// A child figure whose "Motion" picks its state, as the growth scene's figures do.
const char* kChild = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Sleep", "length": 1, "loop": true,
     "curves": [{"path": "", "rotation": [[0, 0, 0, 90]]}]},
    {"name": "Walk", "length": 1, "loop": true,
     "curves": [{"path": "", "position": [[0, 0, 0, 0], [1, 0, 1, 0]]}]}
  ],
  "parameters": {"Motion": 0},
  "transitions": [
    {"when": "Motion", "equals": 1, "to": "Sleep"},
    {"when": "Motion", "equals": 3, "to": "Walk", "fade": 0.5},
    {"when": "Motion", "equals": 0, "to": "Idle"}
  ]})";

Animator* Make(SceneObject& owner, const char* json, std::string& error) {
  RegisterTimeComponents();
  return static_cast<Animator*>((*ComponentFactory::Find("Animator"))(owner, nlohmann::json::parse(json), error));
}

TEST(AnimatorParameters, AnIntegerParameterChoosesTheStateThroughTheTransitions) {
  Engine engine;
  auto* figure = engine.GetScene().CreateObject("Child");
  std::string error;
  Animator* anim = Make(*figure, kChild, error);
  ASSERT_NE(anim, nullptr) << error;
  EXPECT_TRUE(anim->HasParameter("Motion"));
  EXPECT_EQ(anim->GetInteger("Motion"), 0);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");

  EXPECT_TRUE(anim->SetInteger("Motion", 1));
  EXPECT_EQ(anim->CurrentStateName(), "Sleep");
  EXPECT_FALSE(anim->IsFading());
  engine.Tick(0.25);
  EXPECT_NEAR(figure->GetTransform().LocalEulerAngles().z, 90, 1e-3);

  // A value that no transition names keeps the state; the parameter still changes.
  EXPECT_TRUE(anim->SetInteger("Motion", 2));
  EXPECT_EQ(anim->GetInteger("Motion"), 2);
  EXPECT_EQ(anim->CurrentStateName(), "Sleep");

  EXPECT_TRUE(anim->SetInteger("Motion", 3));
  EXPECT_EQ(anim->CurrentStateName(), "Walk");
  EXPECT_TRUE(anim->IsFading());
  engine.Tick(0.25);
  const float walkedAt = anim->NormalizedTime();

  // Setting the value again must not restart the walk from its start.
  EXPECT_TRUE(anim->SetInteger("Motion", 3));
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), walkedAt);
}

TEST(AnimatorParameters, AnUndeclaredParameterIsRefusedAndChangesNothing) {
  Engine engine;
  auto* figure = engine.GetScene().CreateObject("Child");
  std::string error;
  Animator* anim = Make(*figure, kChild, error);
  ASSERT_NE(anim, nullptr) << error;
  EXPECT_FALSE(anim->SetInteger("Speed", 3));
  EXPECT_FALSE(anim->HasParameter("Speed"));
  EXPECT_EQ(anim->GetInteger("Speed"), 0);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_FALSE(anim->AddTransition({"Speed", 1, "Walk", 0}));
  EXPECT_FALSE(anim->AddTransition({"Motion", 1, "Jump", 0}));
}

TEST(AnimatorParameters, BadTemplatesNameTheFieldAndAddNoAnimator) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"states": [{"name": "A"}], "parameters": {"Motion": "fast"}})", "parameters.Motion"},
      {R"({"states": [{"name": "A"}], "parameters": [1]})", "parameters"},
      {R"({"states": [{"name": "A"}], "parameters": {"Motion": 0}, "transitions": [{"when": "Pace", "equals": 1, "to": "A"}]})",
       "transitions[0].when"},
      {R"({"states": [{"name": "A"}], "parameters": {"Motion": 0}, "transitions": [{"when": "Motion", "equals": 1, "to": "B"}]})",
       "transitions[0].to"},
      {R"({"states": [{"name": "A"}], "parameters": {"Motion": 0}, "transitions": [{"when": "Motion", "to": "A"}]})",
       "transitions[0]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Engine engine;
    auto* figure = engine.GetScene().CreateObject("Child");
    std::string error;
    EXPECT_EQ(Make(*figure, c.json, error), nullptr);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(figure->GetComponent<Animator>(), nullptr);
  }
}

}  // namespace
