/*
 * Gives the UI tests a ready engine with its screen and input services, plus helpers that build a
 * small hierarchy and touch it. Canvases come first, rectangles and buttons are made below them,
 * and taps look a rectangle up by path to find where it lies on the screen. Input takes effect in
 * a Tick, so the tap helper ends with one.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input_system.h"
#include "engine/screen.h"
#include "engine/ui_canvas.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"

namespace vk::engine::testing {

// A portrait screen with canvases scaled from the 1080x1920 reference, and helpers to
// make rectangles and tap them by path as the game's scripts will.
class UiFixture : public ::testing::Test {
 protected:
  // Must stay the first member, because the three references below are bound through it.
  Engine engine;
  Scene& scene = engine.GetScene();
  Screen& screen = engine.Service<Screen>();
  InputSystem& input = engine.Service<InputSystem>();

  SceneObject* MakeCanvas(const char* name, int sortingOrder = 0) {
    SceneObject* o = scene.CreateObject(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    o->AddComponent<CanvasScaler>();
    return o;
  }
  // Both anchors default to the middle of the parent, so an empty position centres the rectangle.
  // Callers pass other anchors to pin it to a corner or stretch it.
  SceneObject* MakeRect(SceneObject* parent, const char* name, Vec2 position, Vec2 size,
                        Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f}) {
    SceneObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
  }
  // A rectangle with an Image that catches taps and a Button counting clicks.
  Button* MakeButton(SceneObject* parent, const char* name, Vec2 position, Vec2 size, int* clicks) {
    SceneObject* o = MakeRect(parent, name, position, size);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    // Keeps the caller's pointer, so the counter has to live as long as clicks can arrive.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  Vec2 CentreOf(const char* path) {
    // A missing path fails the test but does not stop it, as ASSERT macros cannot be used in a
    // function that returns a value. The caller then gets the point (0, 0).
    auto r = ScreenRectOf(scene, path);
    EXPECT_TRUE(r.has_value()) << path;
    if (!r) return {};
    return {r->x + r->width / 2, r->y + r->height / 2};
  }
  void Tap(const char* path) {
    // The tap goes to a place on the screen, not to the named object: whatever catches touches on
    // top there receives it. Press and release fall into the same frame.
    Vec2 c = CentreOf(path);
    input.PointerDown(0, c.x, c.y);
    input.PointerUp(0, c.x, c.y);
    engine.Tick(1.0 / 60);
  }
  void Frame() { engine.Tick(1.0 / 60); }
};

// Inline because a header may be included by several test sources, and a plain definition would
// then clash at link time.
inline void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

}  // namespace vk::engine::testing
