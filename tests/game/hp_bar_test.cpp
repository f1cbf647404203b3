/*
 * Checks the health bars shown over entities: a front slider that takes the new value at once, a
 * back slider that trails behind it, the place on the canvas and the return to the pool. No game
 * is started; the fixture builds a small scene by hand and Tick moves it on. Tests call ShowHPBar
 * with an entity, the old value and the new one, then read the bars in use from ActiveItems.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_slider.h"
#include "framework/object_pool.h"
#include "harness/log_capture.h"
#include "ui/hp_bar_component.h"

namespace Vaskel {
namespace {

// Adds nothing to the entity logic; a bar just needs an owner to follow.
struct Followed : vk::fw::EntityLogic {};

// A camera, a canvas with the bars' root, the object pool and two entities to follow.
struct HPBarFixture : ::testing::Test {
  void SetUp() override {
    auto& scene = engine.GetScene();
    auto* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<vk::engine::Camera>();
    auto* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<vk::engine::RectTransform>();
    canvas->AddComponent<vk::engine::Canvas>();
    canvas->AddComponent<vk::engine::CanvasScaler>();
    root = scene.CreateObject("Bars", canvas);
    root->AddComponent<vk::engine::RectTransform>()->Stretch();
    auto* entry = scene.CreateObject("Entry");
    entry->AddComponent<vk::fw::ObjectPoolComponent>();
    bars = entry->AddComponent<HPBarComponent>();
    // Has to happen before the first Tick, in which a component without a root logs an error.
    bars->SetInstanceRoot(root);
    for (int i = 0; i < 2; ++i) {
      auto* o = scene.CreateObject("Runner" + std::to_string(i));
      o->GetTransform().SetPosition({i * 2.0f, 0, 0});
      // The bar follows this child, one unit above the runner, so a runner at the height of the
      // camera has its bar above the middle of the screen.
      scene.CreateObject("Blood", o)->GetTransform().SetLocalPosition({0, 1, 0});
      runners[i] = o->AddComponent<Followed>();
    }
    // One frame lets the components start before a test shows a bar.
    Tick();
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
  // The trailing slider is the object named "HPBar"; the one that jumps is "FrontBar".
  float Back(HPBarItem* item) { return item->Owner().FindChild("HPBar")->GetComponent<vk::engine::Slider>()->Value(); }
  float Front(HPBarItem* item) {
    return item->Owner().FindChild("FrontBar")->GetComponent<vk::engine::Slider>()->Value();
  }

  vk::engine::Engine engine;
  vk::engine::SceneObject* root = nullptr;
  HPBarComponent* bars = nullptr;
  Followed* runners[2] = {};
};

TEST_F(HPBarFixture, FrontBarJumpsAndTheBackOneFollowsOverAnimationSeconds) {
  bars->ShowHPBar(runners[0], 1.0f, 0.5f, 7);
  ASSERT_EQ(bars->ActiveItems().size(), 1u);
  HPBarItem* item = bars->ActiveItems()[0].Get();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->OwnerEntity(), runners[0]);
  EXPECT_FLOAT_EQ(Front(item), 0.5f);
  // No frame has passed since the call, so the back bar still stands near the old value of 1.
  EXPECT_GT(Back(item), 0.9f);
  Tick(12);  // 0.2 s: half way
  // Half way from 1 to 0.5 is 0.75.
  EXPECT_NEAR(Back(item), 0.75f, 0.05f);
  // 32 frames in all are about 0.53 s, past the 0.4 s that the half-way point implies, so the end
  // value can be compared exactly.
  Tick(20);
  EXPECT_FLOAT_EQ(Back(item), 0.5f);
}

TEST_F(HPBarFixture, BarsFollowTheirOwnersBloodPointOnScreen) {
  bars->ShowHPBar(runners[0], 1, 0.8f);
  bars->ShowHPBar(runners[1], 1, 0.8f);
  Tick();
  ASSERT_EQ(bars->ActiveItems().size(), 2u);
  auto* left = bars->ActiveItems()[0]->Owner().GetComponent<vk::engine::RectTransform>();
  auto* right = bars->ActiveItems()[1]->Owner().GetComponent<vk::engine::RectTransform>();
  // Runner 1 stands to the right of runner 0; both bars sit above the screen's middle.
  EXPECT_GT(right->anchoredPosition.x, left->anchoredPosition.x + 10);
  EXPECT_GT(left->anchoredPosition.y, 0);
  // Runner 1 goes from x 2 to x -3 while runner 0 stays at 0, so the bars must swap sides.
  runners[1]->Owner().GetTransform().SetPosition({-3, 0, 0});
  Tick();
  EXPECT_LT(right->anchoredPosition.x, left->anchoredPosition.x);
}

TEST_F(HPBarFixture, AnEmptyBarGoesBackToThePoolAndIsReused) {
  bars->ShowHPBar(runners[0], 1, 0.5f);
  vk::engine::SceneObject* first = &bars->ActiveItems()[0]->Owner();
  // A new value of 0 takes the bar off the active list within the call, with no frame needed. Its
  // object is hidden rather than destroyed, which is why first can still be read.
  bars->ShowHPBar(runners[0], 0.5f, 0);
  EXPECT_TRUE(bars->ActiveItems().empty());
  EXPECT_FALSE(first->ActiveSelf());
  bars->ShowHPBar(runners[1], 1, 0.3f);
  ASSERT_EQ(bars->ActiveItems().size(), 1u);
  EXPECT_EQ(&bars->ActiveItems()[0]->Owner(), first);  // the pooled bar, not a new one
  EXPECT_EQ(root->ChildCount(), 1);
}

TEST(HPBar, MissingRootOrEntityIsReportedNotFollowed) {
  vk::engine::Engine engine;
  // Created before the tick, since the missing root is reported during it.
  test::LogCapture log;
  auto* entry = engine.GetScene().CreateObject("Entry");
  entry->AddComponent<vk::fw::ObjectPoolComponent>();
  auto* bars = entry->AddComponent<HPBarComponent>();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(log.Count(vk::engine::LogLevel::Error, "[Vaskel] You must set HP bar instance root first."), 1);
  bars->ShowHPBar(nullptr, 1, 0.5f);
  EXPECT_EQ(log.Count(vk::engine::LogLevel::Warning, "[Vaskel] Entity is invalid."), 1);
  EXPECT_TRUE(bars->ActiveItems().empty());
}

}  // namespace
}  // namespace Vaskel
