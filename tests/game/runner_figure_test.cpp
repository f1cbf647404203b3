/*
 * Builds the authored runner from its JSON entity and checks its models, clips and the controllers
 * that drive them. The fixture registers the component types, instantiates the template in a bare
 * engine and takes the four components from the Figure child. Tests call the role controller, the
 * animation component or the motion controller, advance the engine by a stretch of time, and read
 * the result from the animator or from which models are active. The last test stands apart and
 * feeds in a template with a bad path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "battle/ai_motion_controller.h"
#include "battle/ai_role_controller.h"
#include "battle/anim_component.h"
#include "battle/battle_look_components.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/object_template.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time_components.h"
#include "engine/ui_components.h"

using namespace Vaskel;
using vk::engine::Animator;
using vk::engine::Engine;
using vk::engine::SceneObject;

namespace {

// A file that cannot be opened gives an empty string here and no error of its own.
std::string ReadEntity(const std::string& name) {
  std::ifstream in(std::string(PINYINRUN_PACKAGE_DIR) + "/Assets/GameMain/GMResources/Entities/" + name + ".json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The authored runner, built as the entity manager builds it.
class RunnerFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types are registered before the template that names them is parsed and built.
    vk::engine::RegisterUiComponents();
    vk::engine::RegisterTimeComponents();
    vk::engine::RegisterAnimatorComponent();
    RegisterBattleLookComponents();
    std::string error;
    auto tpl = vk::engine::ParseObjectTemplate(ReadEntity("PlayerEntity"), "PlayerEntity", error);
    ASSERT_TRUE(tpl) << error;
    runner = vk::engine::InstantiateTemplate(engine.GetScene(), *tpl, nullptr, error);
    ASSERT_NE(runner, nullptr) << error;
    // The template's root carries the runner; the four components under test sit together on this
    // child.
    figure = runner->FindChild("Figure");
    ASSERT_NE(figure, nullptr);
    anim = figure->GetComponent<AnimComponent>();
    roles = figure->GetComponent<AiRoleController>();
    motion = figure->GetComponent<AiMotionController>();
    animator = figure->GetComponent<Animator>();
    ASSERT_TRUE(anim && roles && motion && animator);
  }
  // Rounds to the nearest whole frame, since the product may fall just short of one: 0.3 s gives
  // 18 ticks, not 17.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Tick(1.0 / 60);
  }
  std::set<std::string> ShownModels() const {
    std::set<std::string> shown;
    // Reads each model's own active flag, so a hidden parent would not change the answer.
    for (auto* m : figure->FindChild("Models")->Children())
      if (m->ActiveSelf()) shown.insert(m->Name());
    return shown;
  }

  Engine engine;
  // Plain pointers into the engine's scene, filled by SetUp and not deleted here.
  SceneObject* runner = nullptr;
  SceneObject* figure = nullptr;
  AnimComponent* anim = nullptr;
  AiRoleController* roles = nullptr;
  AiMotionController* motion = nullptr;
  Animator* animator = nullptr;
};

TEST_F(RunnerFigure, NineHeroesInIdOrderPlusThiefAndPolice) {
  ASSERT_EQ(roles->RoleLsit.size(), 9u);
  // Role ids start at 1 and the list at 0, so the order in the authored file decides which hero an
  // id shows.
  for (int id = 1; id <= 9; ++id) EXPECT_EQ(roles->RoleLsit[id - 1]->Name(), "Hero_0" + std::to_string(id));
  ASSERT_EQ(roles->ThiefList.size(), 1u);
  ASSERT_EQ(roles->PoliceList.size(), 1u);
  EXPECT_EQ(roles->ThiefList[0]->Name(), "Thief");
  EXPECT_EQ(roles->PoliceList[0]->Name(), "Police");
}

TEST_F(RunnerFigure, SetRoleShowsExactlyTheChosenHero) {
  // Without a hero table every hero counts as one of the role models.
  struct Case {
    int roleId;
    std::set<std::string> shown;
  };
  // The cases run in a row on one figure, so each also checks that the previous hero was hidden.
  // Ids outside 1 to 9 show none: after 9, id 0 has to clear Hero_09.
  const Case cases[] = {{3, {"Hero_03"}}, {1, {"Hero_01"}}, {9, {"Hero_09"}}, {0, {}}, {10, {}}, {-2, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roleId);
    roles->SetRole(c.roleId);
    EXPECT_EQ(ShownModels(), c.shown);
  }
}

TEST_F(RunnerFigure, EveryClipExistsAndMovesTheLimbsOfEveryModel) {
  for (const auto& clip : anim->AnimationClips) {
    SCOPED_TRACE(clip);
    const auto* state = animator->FindState(clip);
    ASSERT_NE(state, nullptr);
    std::set<std::string> animated;
    for (const auto& curve : state->curves) {
      EXPECT_NE(figure->FindChild(curve.path), nullptr) << "curve path " << curve.path;
      // A curve counts when some key differs from the first; a constant or empty curve moves
      // nothing and is left out.
      auto moving = [](const auto& keys) {
        for (const auto& k : keys)
          if (k.value != keys.front().value) return true;
        return false;
      };
      if (moving(curve.rotation) || moving(curve.position)) animated.insert(curve.path);
    }
    for (const auto* model : {"Hero_01", "Hero_05", "Thief", "Police"}) {
      const std::string base = std::string("Models/") + model + "/Hips/";
      // One moving arm is enough, as a clip may leave the other still.
      const bool armsMove = animated.contains(base + "ArmL") || animated.contains(base + "ArmR");
      EXPECT_TRUE(armsMove) << model;
    }
  }
  // The run swings the legs in opposition.
  anim->Play(anim->RunAnimation);
  // Half of the half-second run, where the legs are apart.
  Run(0.25);
  auto* legL = figure->FindChild("Models/Hero_01/Hips/LegL");
  auto* legR = figure->FindChild("Models/Hero_01/Hips/LegR");
  // Where each foot points along the runner's forward axis: one ahead, one behind.
  const float footL = (legL->GetTransform().LocalRotation() * vk::engine::Vec3{0, -1, 0}).z;
  const float footR = (legR->GetTransform().LocalRotation() * vk::engine::Vec3{0, -1, 0}).z;
  EXPECT_GT(std::abs(footL), 0.4f);
  EXPECT_LT(footL * footR, 0.0f);
}

TEST_F(RunnerFigure, TryPlayFadeLeavesAPlayingClipAlonePlayFadeBlendsAgain) {
  anim->PlayFade(anim->RunAnimation);
  EXPECT_TRUE(animator->IsFading());
  // Long enough for the fade to end, so any fade seen later was started by the call under test.
  Run(0.5);
  ASSERT_FALSE(animator->IsFading());
  ASSERT_TRUE(anim->IsPlaying(anim->RunAnimation));

  // False reports that the clip already plays and no blend was begun. PlayFade below makes no such
  // check and starts one over the same clip.
  EXPECT_FALSE(anim->TryPlayFade(anim->RunAnimation));
  EXPECT_FALSE(animator->IsFading());

  EXPECT_TRUE(anim->PlayFade(anim->RunAnimation));
  EXPECT_TRUE(animator->IsFading());

  Run(0.5);
  EXPECT_TRUE(anim->TryPlayFade(anim->IdleAnimation));
  EXPECT_TRUE(animator->IsInState(anim->IdleAnimation));
}

TEST_F(RunnerFigure, ClipsThatEndStopCountingAsPlaying) {
  anim->Play(anim->JumpAnimation);
  EXPECT_TRUE(anim->IsPlaying(anim->JumpAnimation));
  // Outlasts the jump, which does not loop.
  Run(1.0);
  EXPECT_FALSE(anim->IsPlaying(anim->JumpAnimation));
  EXPECT_TRUE(anim->TryPlayFade(anim->JumpAnimation)) << "an ended clip may be faded to again";
}

TEST_F(RunnerFigure, MotionControllerSetsSpeedAndClip) {
  motion->PlayWalk(2);
  EXPECT_FLOAT_EQ(anim->Speed, 2);
  EXPECT_TRUE(animator->IsInState(anim->RunAnimation));
  // 0.3 s at speed 2 plays 0.6 s of a 0.5 s clip, a normalized time of about 1.2. At speed 1 it
  // would be 0.6 and the check would fail.
  Run(0.3);
  // At twice the speed the half-second run loops in a quarter second.
  EXPECT_GT(animator->NormalizedTime(), 1.0f);
  motion->PlayWin();
  // The speed of 2 left by the walk must not carry over into the win clip.
  EXPECT_FLOAT_EQ(anim->Speed, 1);
  EXPECT_TRUE(animator->IsInState(anim->WinAnimation));
  motion->PlayStand();
  EXPECT_TRUE(animator->IsInState(anim->IdleAnimation));
}

TEST(RunnerFigureTemplate, BadModelPathIsRefusedWithItsName) {
  vk::engine::RegisterAnimatorComponent();
  RegisterBattleLookComponents();
  Engine engine;
  const char* text = R"({"name": "Figure", "components": [{"type": "AiRoleController", "RoleLsit": ["Models/Nope"]}]})";
  std::string error;
  auto tpl = vk::engine::ParseObjectTemplate(text, "Broken", error);
  // Parsing succeeds because the model path is not looked up until the object is built; that step
  // returns null and puts the path into the error.
  ASSERT_TRUE(tpl) << error;
  EXPECT_EQ(vk::engine::InstantiateTemplate(engine.GetScene(), *tpl, nullptr, error), nullptr);
  EXPECT_NE(error.find("Models/Nope"), std::string::npos) << error;
}

}  // namespace
