/*
 * Covers what decides how a scene is seen: camera projection and viewport, layer masks, UI
 * components built from JSON, and particles. Cameras are checked by projecting points to the
 * screen and back, and by their selection order. The layer table and the random generator are
 * reached through static calls, so tests reset or seed them before relying on their contents.
 * Component factories are tried with good properties and with bad ones that must leave the object
 * untouched.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/ui_components.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"

using namespace vk::engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Camera, WorldToScreenRoundTripsForBothProjections) {
  Engine engine;
  auto* o = engine.GetScene().CreateObject("Main");
  o->GetTransform().SetPosition({0, 20, -12});
  // Pitch and yaw together keep the round trip from passing with a projection that ignores the
  // camera's rotation.
  o->GetTransform().SetEulerAngles({10, 30, 0});
  auto* cam = o->AddComponent<Camera>();
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho);
    cam->orthographic = ortho;
    // A point straight ahead lands in the middle of the screen at its distance.
    Vec3 ahead = o->GetTransform().Position() + o->GetTransform().Forward() * 25;
    // The middle of the 1080 by 1920 screen is (540, 960). The third component is the distance in
    // world units, which ScreenToWorldPoint needs to undo the projection.
    ExpectNear(cam->WorldToScreenPoint(ahead), {540, 960, 25});
    for (Vec3 p : {Vec3{3, 18, 5}, Vec3{-7, 22, 40}, Vec3{10, 0, 0}}) {
      Vec3 s = cam->WorldToScreenPoint(p);
      ExpectNear(cam->ScreenToWorldPoint(s), p);
    }
    // The ray through a point's screen position passes through the point.
    Vec3 p{4, 19, 10};
    Vec3 s = cam->WorldToScreenPoint(p);
    Ray ray = cam->ScreenPointToRay({s.x, s.y});
    Vec3 toPoint = p - ray.origin;
    // Parallel vectors have a zero cross product, and with both at unit length the tolerance
    // bounds the angle between them, whatever the distance to the point.
    ExpectNear(Cross(Normalize(toPoint), ray.direction), {}, 1e-4f);
  }
  // Above the camera's centre line means nearer the top: y grows downward on screen.
  cam->orthographic = false;
  o->GetTransform().SetEulerAngles({0, 0, 0});
  EXPECT_LT(cam->WorldToScreenPoint({0, 25, 0}).y, 960);
}

TEST(Camera, ViewportRectAndSelection) {
  Engine engine;
  engine.Service<Screen>().SetSize(1000, 2000);
  auto& scene = engine.GetScene();
  auto* ui = scene.CreateObject("UICamera")->AddComponent<Camera>();
  ui->depth = 5;
  auto* mainObject = scene.CreateObject("Main");
  mainObject->SetTag("MainCamera");
  auto* main = mainObject->AddComponent<Camera>();
  main->depth = -1;
  // The viewport counts y from the bottom while pixels count from the top: a rect at y 0 with
  // height 0.5 on a 2000 pixel screen starts at pixel row 1000.
  main->rect = {0.5f, 0, 0.5f, 0.5f};  // lower-right quarter
  Rect px = main->PixelRect();
  EXPECT_FLOAT_EQ(px.x, 500);
  EXPECT_FLOAT_EQ(px.y, 1000);
  EXPECT_FLOAT_EQ(px.width, 500);
  EXPECT_FLOAT_EQ(px.height, 1000);
  // The centre of that quarter is 500 + 250 = 750 across and 1000 + 500 = 1500 down, so projection
  // follows the viewport and not the whole screen.
  ExpectNear(main->WorldToScreenPoint(mainObject->GetTransform().Forward() * 3), {750, 1500, 3});
  // A shaken viewport reaching past the screen is cut to it.
  main->rect = {0.01f, 0.01f, 1, 1};
  // The left edge is at 10 of 1000 pixels, which leaves 990 before the right border.
  EXPECT_FLOAT_EQ(main->PixelRect().width, 990);

  EXPECT_EQ(Camera::Main(scene), main);
  // Cameras are listed by rising depth, -1 before 5, although the UI camera was created first.
  EXPECT_EQ(Camera::AllCameras(scene), (std::vector<Camera*>{main, ui}));
  main->SetEnabled(false);
  // The UI camera is still enabled but lacks the MainCamera tag, so it does not step in as the
  // main one.
  EXPECT_EQ(Camera::Main(scene), nullptr);
  EXPECT_EQ(Camera::AllCameras(scene), (std::vector<Camera*>{ui}));
}

TEST(Layers, NamesMasksAndDefinitions) {
  // The table outlives a single test, so it is reset here and again at the end to keep "Far" out
  // of other tests.
  LayerTable::ResetToDefaults();
  struct Case { const char* name; int index; };
  const Case cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5},
                        {"2D", 8}, {"Player", 11}, {"Diamond", 18}, {"Nope", -1}, {"", -1}};
  for (auto [name, index] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LayerTable::NameToLayer(name), index);
    if (index >= 0) {
      EXPECT_EQ(LayerTable::LayerToName(index), name);
    }
  }
  // A layer without a name and an index past 31 both read as an empty string.
  EXPECT_EQ(LayerTable::LayerToName(3), "");
  EXPECT_EQ(LayerTable::LayerToName(32), "");
  EXPECT_FALSE(LayerTable::DefineLayer(32, "Far"));
  EXPECT_FALSE(LayerTable::DefineLayer(20, "Player"));  // name taken by 11
  EXPECT_TRUE(LayerTable::DefineLayer(20, "Far"));
  EXPECT_EQ(LayerTable::NameToLayer("Far"), 20);

  Engine engine;
  auto* cam = engine.GetScene().CreateObject("C")->AddComponent<Camera>();
  // Unknown names add no bit to the mask instead of spoiling it.
  cam->cullingMask = LayerTable::GetMask({"Player", "AI", "Unknown"});
  EXPECT_EQ(cam->cullingMask, (1u << 11) | (1u << 12));
  EXPECT_TRUE(cam->SeesLayer(LayerTable::NameToLayer("AI")));
  EXPECT_FALSE(cam->SeesLayer(0));
  // NameToLayer gives -1 for an unknown name, so SeesLayer has to accept that value and answer
  // false.
  EXPECT_FALSE(cam->SeesLayer(-1));
  LayerTable::ResetToDefaults();
}

TEST(UiComponents, TemplatesFillFieldsAndRejectBadPropertiesWithoutChanges) {
  RegisterUiComponents();
  Engine engine;
  auto* o = engine.GetScene().CreateObject("Bg");
  std::string error;
  const auto* image = ComponentFactory::Find("Image");
  ASSERT_NE(image, nullptr);
  // The key "type" occurs twice; nlohmann::json keeps the later value, so the factory receives
  // "Filled".
  auto json = nlohmann::json::parse(
      R"({"type":"Image","sprite":"Common/bg_001","color":"FF000080","raycastTarget":false,"fillAmount":1.5,"type":"Filled"})");
  auto* img = dynamic_cast<Image*>((*image)(*o, json, error));
  ASSERT_NE(img, nullptr) << error;
  EXPECT_EQ(img->sprite, "Common/bg_001");
  EXPECT_FLOAT_EQ(img->color.g, 0);
  EXPECT_NEAR(img->color.a, 128 / 255.0f, 1e-3);
  EXPECT_FALSE(img->raycastTarget);
  // The 1.5 from the template is clamped to a full fill of 1.
  EXPECT_FLOAT_EQ(img->FillAmount(), 1);
  EXPECT_NE(o->GetComponent<RectTransform>(), nullptr);  // UI needs a rectangle

  struct Case { const char* type; const char* json; const char* error; };
  const Case bad[] = {
      {"Text", R"({"fontSize":"big"})", "Text.fontSize: expected an integer"},
      {"Image", R"({"color":"red"})", "Image.color: \"red\" is not a colour"},
      {"Camera", R"({"cullingMask":["Player","Nowhere"]})", "Camera.cullingMask: unknown layer \"Nowhere\""},
      {"Text", R"({"alignment":"Middle"})", "Text.alignment: expected one of UpperLeft"},
      {"GridLayoutGroup", R"({"constraintCount":0})", "GridLayoutGroup.constraintCount: must be 1 or more"},
  };
  for (auto [type, text, expected] : bad) {
    SCOPED_TRACE(type);
    auto* fresh = engine.GetScene().CreateObject("Fresh");
    const auto* fn = ComponentFactory::Find(type);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ((*fn)(*fresh, nlohmann::json::parse(text), error), nullptr);
    // rfind with position 0 matches only at the start, so the message must begin with the expected
    // text.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    // Even the rectangle a UI component brings along must not remain after a refusal.
    EXPECT_TRUE(fresh->Components().empty());
  }
}

TEST(ParticleSystem, SameSeedSameParticlesAndANonLoopEnds) {
  auto run = [](uint64_t seed) {
    Engine engine;
    // Seeding comes before the system exists, so whatever it draws from the generator starts at
    // the same place in each run.
    Random::Seed(seed);
    auto* ps = engine.GetScene().CreateObject("Fx")->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1;
    ps->emissionRate = 30;
    ps->startLifetime = 0.5f;
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
    std::vector<Vec3> positions;
    for (auto& p : ps->Particles()) positions.push_back(p.position);
    EXPECT_TRUE(ps->IsPlaying());
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
    EXPECT_FALSE(ps->IsEmitting());  // past its duration
    // 40 ticks are about 0.67 s, longer than the 0.5 s lifetime, so the last particles emitted
    // have died by now.
    for (int i = 0; i < 40; ++i) engine.Tick(1.0 / 60);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_TRUE(ps->Particles().empty());
    return positions;
  };
  auto a = run(7), b = run(7), c = run(8);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Half a second at 30 a second with half-second lives: about 15 alive.
  EXPECT_NEAR(static_cast<int>(a.size()), 15, 1);

  Engine engine;
  auto* ps = engine.GetScene().CreateObject("Fx")->AddComponent<ParticleSystem>();
  // Cleared before the first tick, so the system is still stopped after it and starts only with
  // Play.
  ps->playOnAwake = false;
  engine.Tick(0.1);
  EXPECT_TRUE(ps->IsStopped());
  ps->Play();
  engine.Tick(0.5);
  EXPECT_FALSE(ps->Particles().empty());
  // Passing true removes the living particles as well; nothing has to age out before the system
  // counts as stopped.
  ps->Stop(true);
  EXPECT_TRUE(ps->IsStopped());
  EXPECT_TRUE(ps->Particles().empty());
}

}  // namespace
