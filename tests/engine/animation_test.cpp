/*
 * Checks the Animator by stepping an engine by hand and reading the pose that its curves leave on
 * a child object. The fixture builds a small figure, creates the component through the factory
 * from JSON and records the state-end callbacks. A test then plays or fades to a state, advances
 * some frames and compares the arm's transform with values worked out from the keys. The last test
 * feeds malformed JSON to the same factory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/time_components.h"

using namespace vk::engine;

namespace {

// A figure with one arm; "Run" swings it in 1 s loops, "Win" raises it once in 0.5 s.
const char* kFigure = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Run", "length": 1, "loop": true,
     "curves": [{"path": "Body/Arm", "position": [[0, 0, 0, 0], [0.5, 0, 2, 0], [1, 0, 0, 0]]}]},
    {"name": "Win", "length": 0.5,
     "curves": [{"path": "Body/Arm", "position": [[0, 0, 0, 0], [0.5, 0, 4, 0]], "scale": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}]}
  ]})";

struct AnimatorFixture : ::testing::Test {
  // Declaration order matters here: the initializers of figure and arm use the engine, and arm
  // also needs figure as the root of its chain.
  Engine engine;
  SceneObject* figure = engine.GetScene().CreateObject("Figure");
  // The names Body and Arm must match the curve path "Body/Arm", which is looked up below the
  // figure; otherwise the curves would have nothing to move.
  SceneObject* arm = engine.GetScene().CreateObject("Arm", engine.GetScene().CreateObject("Body", figure));
  Animator* anim = nullptr;
  std::vector<std::string> ends;
  void SetUp() override {
    RegisterTimeComponents();
    std::string error;
    // The lookup result is dereferenced at once, so the registration above has to come first.
    anim = static_cast<Animator*>((*ComponentFactory::Find("Animator"))(*figure, nlohmann::json::parse(kFigure), error));
    ASSERT_NE(anim, nullptr) << error;
    anim->onStateEnd = [this](const std::string& s) { ends.push_back(s); };
  }
  void Frames(int n) {
    // 0.125 is exact in binary, so frames add up without rounding: 4 frames are exactly 0.5 s and
    // 8 are 1 s.
    for (int i = 0; i < n; ++i) engine.Tick(0.125);
  }
  float ArmY() const { return arm->GetTransform().LocalPosition().y; }
};

TEST_F(AnimatorFixture, TemplateStatesPlayAndMoveTheLimb) {
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_TRUE(anim->HasState("Win"));
  EXPECT_FALSE(anim->HasState("Jump"));
  EXPECT_FALSE(anim->Play("Jump"));
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  ASSERT_TRUE(anim->Play("Run"));
  // Two frames are 0.25 s, halfway between the keys at 0 s (y 0) and 0.5 s (y 2), which gives y 1.
  Frames(2);
  EXPECT_NEAR(ArmY(), 1, 1e-5);
  EXPECT_NEAR(anim->NormalizedTime(), 0.25, 1e-6);
  Frames(2);
  EXPECT_NEAR(ArmY(), 2, 1e-5);
}

TEST_F(AnimatorFixture, StateEndFiresOnceForPlainStatesAndEveryLoop) {
  anim->Play("Win");
  // One second is twice the length of "Win", so a second end report would have had time to show
  // up.
  Frames(8);
  EXPECT_EQ(ends, (std::vector<std::string>{"Win"}));
  EXPECT_NEAR(ArmY(), 4, 1e-5);  // holds the last pose
  EXPECT_GT(anim->NormalizedTime(), 1);
  ends.clear();
  anim->Play("Run");
  Frames(20);  // 2.5 loops
  EXPECT_EQ(ends, (std::vector<std::string>{"Run", "Run"}));
}

TEST_F(AnimatorFixture, SpeedScalesTimeAndLength) {
  anim->SetSpeed(2);
  // The two speeds multiply: 2 * 0.5 = 1 leaves the 0.5 s length unchanged, and two frames reach
  // half of it. With the animator at 4 the rate is 2 and the length 0.25 s.
  anim->SetStateSpeed("Win", 0.5f);
  anim->Play("Win");
  EXPECT_FLOAT_EQ(anim->CurrentStateLength(), 0.5f);
  Frames(2);
  EXPECT_NEAR(anim->NormalizedTime(), 0.5, 1e-6);
  anim->SetSpeed(4);
  EXPECT_FLOAT_EQ(anim->CurrentStateLength(), 0.25f);
}

TEST_F(AnimatorFixture, CrossFadeBlendsFromTheShownPose) {
  anim->Play("Run");
  Frames(4);  // arm at y 2
  ASSERT_NEAR(ArmY(), 2, 1e-5);
  anim->CrossFade("Win", 0.5f);
  EXPECT_TRUE(anim->IsInState("Win"));
  Frames(2);
  // Win alone would show y 2 at 0.25 s; from 2 to 2 the blend stays 2 while scale blends.
  EXPECT_NEAR(ArmY(), 2, 1e-5);
  // Halfway through the fade, "Win" alone has scale 1.5 at 0.25 s; blending half of the way from 1
  // gives 1.25.
  EXPECT_NEAR(arm->GetTransform().LocalScale().x, 1 + 0.5f * 0.5f, 1e-4);
  Frames(2);
  EXPECT_FALSE(anim->IsFading());
  EXPECT_NEAR(ArmY(), 4, 1e-5);
  EXPECT_NEAR(arm->GetTransform().LocalScale().x, 2, 1e-5);
}

TEST_F(AnimatorFixture, DisabledOrInactiveAnimatorsHoldStill) {
  anim->Play("Run");
  anim->SetEnabled(false);
  Frames(2);
  // Exact comparison is right here, since a held animator must not write to the arm at all. The
  // held frames must not be made up later either, or the last check would find more than y 1.
  EXPECT_EQ(ArmY(), 0);
  anim->SetEnabled(true);
  figure->SetActive(false);
  Frames(2);
  EXPECT_EQ(ArmY(), 0);
  figure->SetActive(true);
  Frames(2);
  EXPECT_NEAR(ArmY(), 1, 1e-5);
}

TEST(AnimatorTemplate, BadPropertiesNameTheFieldAndAddNothing) {
  RegisterTimeComponents();
  Engine engine;
  auto* o = engine.GetScene().CreateObject("Hero");
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"states": [{"length": 1}]})", "states[0]"},
      {R"({"states": [{"name": "A", "length": "long"}]})", "'A'.length"},
      {R"({"states": [{"name": "A", "curves": [{"path": "X", "position": [[0, 1, 2]]}]}]})",
       "curves[0].position[0]"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "already defined"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState"},
      {R"({"states": 3})", "states"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    Component* made = (*ComponentFactory::Find("Animator"))(*o, nlohmann::json::parse(c.json), error);
    EXPECT_EQ(made, nullptr);
    // The message has to name both the faulty field and the object, so that a bad template can be
    // found from the log line alone.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find("Hero"), std::string::npos) << error;
  }
  EXPECT_EQ(o->GetComponent<Animator>(), nullptr);
}

}  // namespace
