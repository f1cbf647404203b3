/*
 * Checks the battle cameras in three groups: following the runner, shaking, and sharing the screen
 * with a background camera. The follow cases call static step functions on a transform with a
 * fixed frame time, so no engine tick is involved. The shake and background cases put components
 * on a scene object and tick the engine, because those components do their work over frames. The
 * fixtures build a new engine for each test, so poses and components do not carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "battle/camera_follow.h"
#include "battle/camera_script.h"
#include "battle/shake_camera.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

using namespace Vaskel;
using vk::engine::Engine;
using vk::engine::Quat;
using vk::engine::SceneObject;
using vk::engine::Vec3;

namespace {

// Compares component by component. A tolerance of 0 asks for exact equality, which the tests use
// where a transform must not have been touched or must be restored bit for bit.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CameraFollow, SlerpTurnsDirectionAndBlendsLength) {
  struct Case {
    const char* what;
    Vec3 from, to;
    float t;
    Vec3 expected;
  };
  // h is the x and y part of a unit vector at 45 degrees. Half way, the length is (1 + 2) / 2 =
  // 1.5, so the point is about (1.06, 1.06, 0); a straight blend would give (0.5, 1, 0). A zero
  // vector has no direction and opposite vectors have no single arc between them, hence the linear
  // cases.
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {"start", {1, 0, 0}, {0, 2, 0}, 0, {1, 0, 0}},
      {"end", {1, 0, 0}, {0, 2, 0}, 1, {0, 2, 0}},
      {"half way on the arc, length between", {1, 0, 0}, {0, 2, 0}, 0.5f, {1.5f * h, 1.5f * h, 0}},
      {"factor above one is clamped", {1, 0, 0}, {0, 2, 0}, 7, {0, 2, 0}},
      {"zero start blends linearly", {0, 0, 0}, {4, 0, 0}, 0.25f, {1, 0, 0}},
      {"opposite vectors blend linearly", {2, 0, 0}, {-2, 0, 0}, 0.5f, {0, 0, 0}},
      {"same direction only stretches", {1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(CameraFollow::SlerpPosition(c.from, c.to, c.t), c.expected);
  }
}

class CameraRig : public ::testing::Test {
 protected:
  Engine engine;
  SceneObject* camera = engine.GetScene().CreateObject("Main Camera");
  vk::engine::Transform& T() { return camera->GetTransform(); }
};

TEST_F(CameraRig, RoadRaceFollowToleratesATenthBeforeMoving) {
  const Vec3 offect{3, 4, 0};  // length 5
  const Vec3 runner{10, 0.5f, 0};
  struct Case {
    const char* what;
    Vec3 camera;
    bool moves;
  };
  // The offset has length 5, so scaling it by 5.09 / 5 puts the camera 0.09 beyond its place,
  // inside the tolerated tenth, while 5.2 / 5 puts it 0.2 beyond. In the last case the camera is a
  // whole unit from its place.
  const Case cases[] = {
      {"exactly at the follow distance", runner + offect, false},
      {"0.09 too far", runner + Vec3{3, 4, 0} * (5.09f / 5), false},
      {"0.2 too far", runner + Vec3{3, 4, 0} * (5.2f / 5), true},
      {"left behind by a step", runner + offect - Vec3{1, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    T().SetPosition(c.camera);
    const bool moved = CameraFollow::RoadRaceStep(T(), runner, offect, 2, 1.0f / 60);
    EXPECT_EQ(moved, c.moves);
    if (c.moves) {
      // One step only has to bring the camera closer; it need not arrive within a single frame.
      EXPECT_LT(vk::engine::Distance(T().Position(), runner + offect), vk::engine::Distance(c.camera, runner + offect));
    } else {
      ExpectNear(T().Position(), c.camera, 0);
    }
  }
}

TEST_F(CameraRig, BlockFollowMovesOnAnyDifferenceAndBacksAwayInTheStack) {
  const Vec3 offect{0, 0, -5};
  const Vec3 runner{0, 2, 0};
  T().SetPosition(runner + offect);
  EXPECT_FALSE(CameraFollow::BlockStep(T(), runner, offect, false, 0, 1.0f / 60));
  ExpectNear(T().Position(), runner + offect, 0);

  // A gap of 0.01 would be ignored by the road race follow, but the block follow has no such
  // tolerance.
  T().SetPosition(runner + offect + Vec3{0, 0, -0.01f});
  EXPECT_TRUE(CameraFollow::BlockStep(T(), runner, offect, false, 0, 1.0f / 60));

  const Vec3 onBlock0 = CameraFollow::BlockTarget(runner, offect, true, 0);
  const Vec3 onBlock6 = CameraFollow::BlockTarget(runner, offect, true, 6);
  // Being on block 6 instead of block 0 puts the camera 3 units further back along z, half a unit
  // per block on average. Without the stack flag the block index has no effect, as the next check
  // shows.
  EXPECT_FLOAT_EQ(onBlock0.z - onBlock6.z, 3);
  EXPECT_EQ(CameraFollow::BlockTarget(runner, offect, false, 6), runner + offect);
}

TEST_F(CameraRig, StartPoseOfTheStackModeAndOfTheOthers) {
  const CameraFollow::Pose home{{1, 5, -8}, Quat::Euler({25, 0, 0})};
  // The stack mode has a fixed pose and does not use the home pose; other modes start exactly from
  // home.
  const auto stack = CameraFollow::StartPose(true, home);
  ExpectNear(stack.position, {0, 2, -12});
  // The angles pass through a quaternion and back, so they get a wider tolerance than the
  // position.
  ExpectNear(stack.rotation.EulerAngles(), {16, 0, 0}, 1e-3f);
  const auto other = CameraFollow::StartPose(false, home);
  EXPECT_EQ(other.position, home.position);
  CameraFollow::ApplyPose(T(), other);
  ExpectNear(T().Position(), home.position);
}

TEST_F(CameraRig, VictoryMoveHeadsPastThePlayerAndEndsOnceWithinOneUnit) {
  T().SetPosition({41, 4, -8});
  T().SetEulerAngles({22, 0, 0});
  CameraFollow::VictoryMove move;
  move.mSuccess = true;
  int endings = 0;
  int frameOfEnd = -1;
  // 600 frames of 1/60 s give ten seconds. Step may return true in one frame only, the one that
  // first brings the camera within a unit of mSuccessPos; until then the distance after each step
  // must still be 1 or more.
  for (int frame = 0; frame < 600; ++frame) {
    const bool ended = move.Step(T(), 41, 1.0f / 60);
    if (ended) {
      ++endings;
      frameOfEnd = frame;
      EXPECT_LT(vk::engine::Distance(T().Position(), move.mSuccessPos), 1.0f);
    } else if (endings == 0) {
      EXPECT_GE(vk::engine::Distance(T().Position(), move.mSuccessPos), 1.0f) << "frame " << frame;
    }
  }
  // The target lies 10 units past the player in x: 41 + 10 = 51. Had the later call with 80
  // computed it again, x would no longer be 51.
  ExpectNear(move.mSuccessPos, {51, 3.3f, -1.85f});
  EXPECT_EQ(endings, 1);
  EXPECT_GT(frameOfEnd, 0);
  EXPECT_TRUE(move.mSuccessMoveEnd);
  // The target, once computed, is kept even if the runner moves on.
  move.Step(T(), 80, 1.0f / 60);
  ExpectNear(move.mSuccessPos, {51, 3.3f, -1.85f});
  // Still turning towards the victory angle, and close to it after ten seconds.
  const Quat q = T().Rotation();
  const Quat target = CameraFollow::VictoryMove::TargetRotation();
  // q and -q are the same rotation, so the absolute value of the dot product is compared. A value
  // above 0.999 means the two rotations are at most about 5 degrees apart.
  EXPECT_GT(std::fabs(q.x * target.x + q.y * target.y + q.z * target.z + q.w * target.w), 0.999f);
}

class ShakeRig : public ::testing::Test {
 protected:
  Engine engine;
  SceneObject* camera = engine.GetScene().CreateObject("Shaken");
  // Advances the whole engine, so component updates run as they do in the game, at 60 frames per
  // second.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
};

TEST_F(ShakeRig, FrameworkShakeFadesRunsItsCyclesThenRestoresThePose) {
  camera->GetTransform().SetLocalPosition({1, 2, 3});
  auto* shake = camera->AddComponent<VKShakeCamera>();
  shake->mPositionShake = {0.5f, 0, 0};
  shake->mCycleTime = 0.2f;
  shake->mCycleCount = 3;
  shake->Restart();  // takes the new settings and the pose as it is now
  float firstCycleMax = 0, lastCycleMax = 0;
  // Three cycles of 0.2 s take 36 frames. CurrentCycle counts from 0, so 2 is the last cycle, and
  // it is read after the tick that moved the camera.
  for (int frame = 0; frame < 36 && shake->IsShaking(); ++frame) {
    Run(1);
    const float dx = std::fabs(camera->GetTransform().LocalPosition().x - 1);
    EXPECT_LE(dx, 0.5f + 1e-4f);
    if (shake->CurrentCycle() == 0) firstCycleMax = std::max(firstCycleMax, dx);
    if (shake->CurrentCycle() == 2) lastCycleMax = std::max(lastCycleMax, dx);
  }
  EXPECT_GT(firstCycleMax, 0.3f);
  EXPECT_GT(lastCycleMax, 0.0f);
  EXPECT_LT(lastCycleMax, firstCycleMax * 0.5f);  // a third of the amplitude in the last cycle
  // Another 40 frames, about 0.67 s, lead well past the end. The shake must then have disabled
  // itself and left the position exactly as it was when Restart took it.
  Run(40);
  EXPECT_FALSE(shake->IsShaking());
  EXPECT_FALSE(shake->Enabled());
  ExpectNear(camera->GetTransform().LocalPosition(), {1, 2, 3}, 0);
}

TEST_F(ShakeRig, NonPositiveCycleTimeOrCountIsNoShake) {
  struct Case {
    float cycleTime;
    int cycleCount;
    float fCycleCount;
  };
  // The last row has a valid time and whole count, but mFCycleCount of 0.3 still leads to no
  // shake. The first four rows keep mFCycleCount at 0, so there the time or the whole count
  // decides.
  const Case cases[] = {{0, 6, 0}, {-0.2f, 6, 0}, {0.2f, 0, 0}, {0.2f, -1, 0}, {0.2f, 6, 0.3f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cycleTime << " / " << c.cycleCount << " / " << c.fCycleCount);
    auto* obj = engine.GetScene().CreateObject("Shaken");
    obj->GetTransform().SetLocalPosition({4, 5, 6});
    auto* shake = obj->AddComponent<VKShakeCamera>();
    shake->SetEnabled(false);
    shake->mPositionShake = {1, 1, 1};
    shake->mAngleShake = {10, 0, 0};
    shake->mCycleTime = c.cycleTime;
    shake->mCycleCount = c.cycleCount;
    shake->mFCycleCount = c.fCycleCount;
    // Restart comes after the settings because it is the call that takes them up; it must not
    // leave a shake running or the component enabled.
    shake->Restart();
    Run(5);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_FALSE(shake->Enabled());
    ExpectNear(obj->GetTransform().LocalPosition(), {4, 5, 6}, 0);
    ExpectNear(obj->GetTransform().LocalEulerAngles(), {0, 0, 0}, 1e-4f);
  }
}

TEST_F(ShakeRig, GameShakeJittersTheViewportAndPutsItBack) {
  auto* cam = camera->AddComponent<vk::engine::Camera>();
  auto* shake = camera->AddComponent<ShakeCamera>();
  bool jittered = false;
  // 20 frames are a third of a second, still inside the shake. Only one frame has to show an
  // offset, since a single random draw may land on or near zero.
  for (int frame = 0; frame < 20; ++frame) {
    Run(1);
    const auto r = cam->rect;
    if (r.x != 0 || r.y != 0) jittered = true;
    // shakeDelta x (3 r - 1) stays within [-0.005, 0.01].
    EXPECT_GE(r.x, -0.005f - 1e-6f);
    EXPECT_LE(r.x, 0.01f + 1e-6f);
    EXPECT_EQ(r.width, 1);
  }
  EXPECT_TRUE(jittered);
  Run(30);  // past the half second
  EXPECT_FALSE(shake->Enabled());
  EXPECT_FALSE(shake->isshakeCamera);
  EXPECT_EQ(cam->rect, (vk::engine::Rect{0, 0, 1, 1}));
}

TEST(CameraScriptTest, BattleBackgroundPerMode) {
  Engine engine;
  auto* mainObj = engine.GetScene().CreateObject("Main Camera");
  auto* main = mainObj->AddComponent<vk::engine::Camera>();
  auto* script = mainObj->AddComponent<CameraScript>();
  // The tick lets the component start, which is when the background camera is expected to exist
  // and be hidden.
  engine.Tick(1.0 / 60);
  ASSERT_NE(script->BgCamera(), nullptr);
  EXPECT_FALSE(script->BgCamera()->ActiveSelf()) << "hidden when the camera starts";

  std::set<std::string> seen;
  // Repeated calls are needed to see both pictures. If each call were an even draw between the
  // two, missing one in 40 calls would have a chance of 1 in 2^39.
  for (int i = 0; i < 40; ++i) {
    script->ShowBattleBg(true, false);
    EXPECT_TRUE(script->BgCamera()->ActiveSelf());
    EXPECT_EQ(main->clearFlags, vk::engine::CameraClearFlags::Depth);
    seen.insert(script->CurrentPicture());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Common/bg_001", "Common/bg_002"}));

  // With the second argument true the picture gives way to the skybox, so the main camera has to
  // clear with it; with the picture shown it clears depth only, which leaves the background
  // visible.
  script->ShowBattleBg(true, true);
  EXPECT_FALSE(script->BgCamera()->ActiveSelf());
  EXPECT_EQ(main->clearFlags, vk::engine::CameraClearFlags::Skybox);

  // The background is shown first so that the call with false has something to hide.
  script->ShowBattleBg(true, false);
  script->ShowBattleBg(false, false);
  EXPECT_FALSE(script->BgCamera()->ActiveSelf());
  EXPECT_EQ(main->clearFlags, vk::engine::CameraClearFlags::Depth);
}

// Each camera draws its own part: the background camera never draws the race (a second,
// flat copy of the roads), and the main camera never draws the background picture.
TEST(CameraScriptTest, BackgroundCameraAndMainCameraDrawApartLayers) {
  Engine engine;
  auto* mainObj = engine.GetScene().CreateObject("Main Camera");
  auto* main = mainObj->AddComponent<vk::engine::Camera>();
  auto* script = mainObj->AddComponent<CameraScript>();
  engine.Tick(1.0 / 60);
  auto* bg = script->BgCamera()->GetComponent<vk::engine::Camera>();
  ASSERT_NE(bg, nullptr);
  auto* canvas = script->BgCamera()->FindChild("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto* picture = canvas->FindChild("Image");
  ASSERT_NE(picture, nullptr);
  // A layer must be seen by exactly one of the two cameras, so each layer is checked against both.
  EXPECT_TRUE(bg->SeesLayer(picture->Layer()));
  EXPECT_FALSE(main->SeesLayer(picture->Layer()));
  for (const char* world : {"Default", "Player", "AI", "LevelLayer", "RoleRenderer"}) {
    SCOPED_TRACE(world);
    const int layer = vk::engine::LayerTable::NameToLayer(world);
    EXPECT_FALSE(bg->SeesLayer(layer));
    EXPECT_TRUE(main->SeesLayer(layer));
  }
}

}  // namespace
