#include "sdl/camera_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

using namespace vk::engine;
using namespace vk::frontend;

namespace {

constexpr float kWidth = 540, kHeight = 960;

struct Fixture {
  Engine engine;
  Camera* camera = nullptr;
  Fixture(Vec3 position, Vec3 euler, bool orthographic = false) {
    engine.Service<Screen>().SetSize(kWidth, kHeight);
    SceneObject* o = engine.GetScene().CreateObject("Camera");
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetLocalEulerAngles(euler);
    camera = o->AddComponent<Camera>();
    camera->orthographic = orthographic;
    camera->orthographicSize = 4.8f;  // 100 pixels a unit
  }
  Rect Box(Vec3 centre, Vec3 half) const { return ScreenBoxBounds(*camera, ViewOf(*camera), Translation(centre), half); }
};

// A ground reaching under the camera and far ahead, as a race's is: its sphere covers
// the whole view, its box ends at the horizon, so the sky above it is not the ground's.
TEST(CameraView, AGroundUnderTheCameraEndsAtItsHorizon) {
  const float tilt = 10;  // looking down
  Fixture f({0, 2, 0}, {tilt, 0, 0});
  const Rect ground = f.Box({0, 0, 0}, {500, 0, 500});
  ASSERT_FALSE(IsEmpty(ground));
  // The horizon lies `tilt` degrees above the middle of the view.
  const float focal = kHeight / 2 / std::tan(f.camera->fieldOfView * kDeg2Rad / 2);
  const float horizon = kHeight / 2 - focal * std::tan(tilt * kDeg2Rad);
  EXPECT_NEAR(ground.y, horizon, 6);
  EXPECT_FLOAT_EQ(ground.y + ground.height, kHeight) << "down to the bottom of the view";
  EXPECT_FLOAT_EQ(ground.width, kWidth);
  const Rect sphere = ScreenBounds(*f.camera, ViewOf(*f.camera), {0, 0, 0}, 707);
  EXPECT_FLOAT_EQ(sphere.y, 0) << "the sphere round it reaches the top";
}

TEST(CameraView, ABoxIsBoundedByItsCornersAndNothingBehindTheCameraIsSeen) {
  // Seen straight on by an orthographic camera, a unit box is 100 pixels square.
  Fixture ortho({0, 0, -10}, {0, 0, 0}, true);
  const Rect square = ortho.Box({1, 0, 0}, {0.5f, 0.5f, 0.5f});
  EXPECT_NEAR(square.x, kWidth / 2 + 50, 2.5f);
  EXPECT_NEAR(square.width, 100, 5);
  EXPECT_NEAR(square.y, kHeight / 2 - 50, 2.5f);
  EXPECT_NEAR(square.height, 100, 5);

  Fixture f({0, 0, 0}, {0, 0, 0});
  EXPECT_TRUE(IsEmpty(f.Box({0, 0, -5}, {1, 1, 1}))) << "wholly behind";
  // Cut by the camera's plane, a long box still holds the whole of what is in front.
  const Rect cut = f.Box({0, -1, 0}, {0.5f, 0.1f, 20});
  const Rect ahead = f.Box({0, -1, 10}, {0.5f, 0.1f, 10});
  EXPECT_LE(cut.x, ahead.x);
  EXPECT_GE(cut.x + cut.width, ahead.x + ahead.width);
  EXPECT_LE(cut.y, ahead.y);
  EXPECT_GE(cut.y + cut.height, ahead.y + ahead.height);
  EXPECT_FLOAT_EQ(cut.y + cut.height, kHeight) << "it runs under the camera";
}

}  // namespace
