/*
 * Checks where UI rects land on the screen, in what order they are drawn and whether clipped ones
 * can be tapped. The layout tests build a small canvas in the fixture's scene, then compare screen
 * rects or a draw list with numbers worked out by hand. Anchored positions and offsets count y
 * upwards, while expected rects are left, top, width, height with y counted down, so signs flip
 * between the two. On a 1080x1920 screen one canvas unit is one pixel.
 */
#include <gtest/gtest.h>

#include "engine/ui_grid_layout.h"
#include "engine/ui_scroll_rect.h"
#include "ui_fixture.h"

using namespace vk::engine;
using vk::engine::testing::ExpectRect;
using vk::engine::testing::UiFixture;

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name.
class UiLayout : public UiFixture {};

TEST_F(UiLayout, CentredRectFollowsTheScalerAtBothResolutions) {
  struct Case { int w, h; Rect expected; };
  // Authored at 1080x1920: a 200x100 box 100 right of and 50 above the centre.
  const Case cases[] = {{1080, 1920, {540, 860, 200, 100}}, {540, 960, {270, 430, 100, 50}}};
  SceneObject* canvas = MakeCanvas("UI");
  // At full size the box centre is (540 + 100, 960 - 50) = (640, 910), so its top-left is (540,
  // 860). The half-size screen scales by 0.5, which halves all four numbers.
  MakeRect(canvas, "Box", {100, 50}, {200, 100});
  for (auto [w, h, expected] : cases) {
    SCOPED_TRACE(w);
    screen.SetSize(w, h);
    ExpectRect(*ScreenRectOf(scene, "UI/Box"), expected);
  }
}

TEST_F(UiLayout, ScaleFactorBlendsWidthAndHeightByMatch) {
  struct Case { Vec2 screen; float match; float scale; };
  // Match 0 takes the width ratio alone and match 1 the height ratio: 2400 / 1920 = 1.25. In
  // between the blend is geometric: ratios 2 and 1 at 0.5 give sqrt(2), not the average 1.5.
  const Case cases[] = {
      {{1080, 1920}, 0, 1},    {{540, 960}, 0.5f, 0.5f}, {{1080, 2400}, 0, 1},
      {{1080, 2400}, 1, 1.25f}, {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
  };
  CanvasScaler scaler;
  for (auto [size, match, scale] : cases) {
    SCOPED_TRACE(size.x + size.y * match);
    scaler.matchWidthOrHeight = match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(size), scale, 1e-4);
  }
  // In this mode the factor is returned as set; neither the 100x100 screen nor the match left over
  // from the loop plays a part.
  scaler.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({100, 100}), 2);
}

TEST_F(UiLayout, StretchedOffsetsAndPivotsPlaceCorners) {
  SceneObject* canvas = MakeCanvas("UI");
  // Stretched to the canvas with insets of 10 left, 20 bottom, 30 right, 40 top.
  auto* panel = MakeRect(canvas, "Panel", {}, {}, {0, 0}, {1, 1})->GetComponent<RectTransform>();
  panel->SetOffsetMin({10, 20});
  panel->SetOffsetMax({-30, -40});
  // Width is 1080 - 10 - 30 = 1040 and height 1920 - 20 - 40 = 1860. The top edge is at 40 because
  // the upper inset is what counts from the top.
  ExpectRect(*ScreenRectOf(scene, "UI/Panel"), {10, 40, 1040, 1860});
  EXPECT_NEAR(panel->OffsetMin().x, 10, 1e-4);
  EXPECT_NEAR(panel->OffsetMax().y, -40, 1e-4);

  // Anchored at the panel's top-left with a top-left pivot: the corner sits exactly
  // at the anchored position below the panel's own corner.
  auto* corner = MakeRect(scene.Find("UI/Panel"), "Corner", {50, -70}, {100, 200}, {0, 1}, {0, 1})
                     ->GetComponent<RectTransform>();
  corner->pivot = {0, 1};
  // The panel's corner is at (10, 40), so the anchored position (50, -70) lands on (60, 110).
  ExpectRect(*ScreenRectOf(scene, "UI/Panel/Corner"), {60, 110, 100, 200});
  // Moving the pivot keeps the anchored position on the pivot: the box shifts.
  corner->pivot = {1, 0};
  // The pivot point stays at (60, 110) but is now the box's bottom-right corner, so the top-left
  // is (60 - 100, 110 - 200).
  ExpectRect(*ScreenRectOf(scene, "UI/Panel/Corner"), {-40, -90, 100, 200});

  // Shrinking the screen stretches the panel with it but keeps the insets in units.
  screen.SetSize(540, 960);
  // Both sides halve, so the canvas is still 1080x1920 units at scale 0.5 and each pixel value is
  // half the earlier one.
  ExpectRect(*ScreenRectOf(scene, "UI/Panel"), {5, 20, 520, 930});
}

TEST_F(UiLayout, LocalScaleScalesChildrenAboutThePivot) {
  SceneObject* canvas = MakeCanvas("UI");
  SceneObject* group = MakeRect(canvas, "Group", {0, 0}, {400, 400});
  MakeRect(group, "Child", {100, 0}, {50, 50});
  group->GetTransform().SetLocalScale({2, 2, 1});
  // The group doubles about its centre (540, 960): 800 wide, starting at 540 - 400 = 140 and 960 -
  // 400 = 560.
  ExpectRect(*ScreenRectOf(scene, "UI/Group"), {140, 560, 800, 800});
  // The parent's scale applies to the child's offset as well as its size: 100 becomes 200 and 50
  // becomes 100.
  ExpectRect(*ScreenRectOf(scene, "UI/Group/Child"), {540 + 200 - 50, 960 - 50, 100, 100});
}

// Two ways to have no rect: no object at the path, or an object that was created without a rect.
TEST_F(UiLayout, UnknownPathsHaveNoRect) {
  MakeCanvas("UI");
  scene.CreateObject("Plain");
  EXPECT_FALSE(ScreenRectOf(scene, "UI/Missing").has_value());
  EXPECT_FALSE(ScreenRectOf(scene, "Plain").has_value());
}

TEST_F(UiLayout, DrawListOrdersCanvasesThenHierarchyWithGroupAlpha) {
  // The canvas that draws last is created first, so creation order alone could not give the
  // expected result.
  SceneObject* top = MakeCanvas("Top", 10);
  SceneObject* bottom = MakeCanvas("Bottom", 0);
  MakeRect(top, "T", {}, {10, 10})->AddComponent<Image>()->sprite = "t";
  SceneObject* b1 = MakeRect(bottom, "B1", {}, {10, 10});
  b1->AddComponent<Image>()->sprite = "b1";
  auto* group = b1->AddComponent<CanvasGroup>();
  // The group's alpha reaches its own object and its descendants and multiplies with the colour:
  // b1 gets 0.5 * 1 and b2 gets 0.5 * 0.5 = 0.25.
  group->alpha = 0.5f;
  auto* b2 = MakeRect(b1, "B2", {}, {10, 10})->AddComponent<Image>();
  b2->sprite = "b2";
  b2->color.a = 0.5f;
  SceneObject* hidden = MakeRect(bottom, "Hidden", {}, {10, 10});
  hidden->AddComponent<Image>();
  // An inactive object must leave no item at all, which the exact list of three names below
  // confirms.
  hidden->SetActive(false);

  UiDrawList list = BuildUiDrawList(scene, screen.Size());
  std::vector<std::string> order;
  // The cast holds because the only graphics added in this test are Images.
  for (auto& item : list.items)
    order.push_back(static_cast<Image*>(scene.GetComponent(item.graphic))->sprite);
  EXPECT_EQ(order, (std::vector<std::string>{"b1", "b2", "t"}));
  EXPECT_FLOAT_EQ(list.items[0].alpha, 0.5f);
  EXPECT_FLOAT_EQ(list.items[1].alpha, 0.25f);
  EXPECT_FLOAT_EQ(list.items[2].alpha, 1);

  // An override canvas inside the lower canvas draws above the higher one.
  auto* nested = b1->AddComponent<Canvas>();
  // The override takes b1's whole subtree out of the lower canvas's order, so b2 moves with it to
  // 20, above the 10 of the top canvas.
  nested->overrideSorting = true;
  nested->sortingOrder = 20;
  list = BuildUiDrawList(scene, screen.Size());
  order.clear();
  for (auto& item : list.items)
    order.push_back(static_cast<Image*>(scene.GetComponent(item.graphic))->sprite);
  EXPECT_EQ(order, (std::vector<std::string>{"t", "b1", "b2"}));
}

TEST_F(UiLayout, GridPlacesActiveChildrenInCells) {
  SceneObject* canvas = MakeCanvas("UI");
  SceneObject* gridObject = MakeRect(canvas, "Grid", {}, {1080, 1920}, {0, 0}, {0, 0});
  // Anchors and pivot all sit on the lower-left corner, so the rect covers the full 1080x1920
  // canvas and cell positions can be read as screen pixels.
  gridObject->GetComponent<RectTransform>()->pivot = {0, 0};
  gridObject->GetComponent<RectTransform>()->sizeDelta = {1080, 1920};
  auto* grid = gridObject->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->padding = {20, 0, 30, 0};
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  // "Off" stands between two active children, so a layout that still kept a cell for it would
  // shift "2" and everything after it.
  for (const char* name : {"0", "1", "Off", "2", "3", "4"}) MakeRect(gridObject, name, {}, {1, 1});
  scene.Find("UI/Grid/Off")->SetActive(false);

  struct Case { const char* child; float x, y; };
  // Screen y of row r: 30 + r * 55 from the top, since the grid fills the screen.
  const Case horizontal[] = {{"0", 20, 30}, {"1", 130, 30}, {"2", 20, 85}, {"3", 130, 85}, {"4", 20, 140}};
  BuildUiDrawList(scene, screen.Size());  // applies the layout
  for (auto [child, x, y] : horizontal) {
    SCOPED_TRACE(child);
    ExpectRect(*ScreenRectOf(scene, std::string("UI/Grid/") + child), {x, y, 100, 50});
  }

  // Filling columns first from the upper right: 5 children in 2 columns of 3 rows.
  grid->startAxis = GridAxis::Vertical;
  // The start corner changes the filling order, not where the block stands: the columns stay at 20
  // and 130, and the right one is filled first.
  grid->startCorner = GridCorner::UpperRight;
  grid->SetLayout();
  const Case vertical[] = {{"0", 130, 30}, {"1", 130, 85}, {"2", 130, 140}, {"3", 20, 30}, {"4", 20, 85}};
  for (auto [child, x, y] : vertical) {
    SCOPED_TRACE(child);
    ExpectRect(*ScreenRectOf(scene, std::string("UI/Grid/") + child), {x, y, 100, 50});
  }
  // The preferred size is padding plus cells plus the gaps between them: 2 * 100 + 10 = 210
  // across, 3 * 50 + 2 * 5 = 160 down.
  Vec2 preferred = grid->PreferredSize();
  EXPECT_FLOAT_EQ(preferred.x, 20 + 210);
  EXPECT_FLOAT_EQ(preferred.y, 30 + 160);
}

TEST_F(UiLayout, ScrollViewClipsDrawingAndTaps) {
  SceneObject* canvas = MakeCanvas("UI");
  SceneObject* view = MakeRect(canvas, "View", {}, {400, 400});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  SceneObject* content = MakeRect(view, "Content", {}, {400, 1000}, {0, 1}, {0, 1});
  content->GetComponent<RectTransform>()->pivot = {0, 1};
  // The content is 1000 high in a view of 400, so 600 units are hidden below at the start.
  scroll->SetContent(content->GetComponent<RectTransform>());
  int clicks = 0;
  // Lies below the view's bottom edge: drawn clipped away and not tappable.
  MakeButton(content, "Far", {200, -700}, {100, 100}, &clicks)->Owner().GetComponent<RectTransform>()->anchorMin = {0, 1};
  scene.Find("UI/View/Content/Far")->GetComponent<RectTransform>()->anchorMax = {0, 1};
  UiDrawList list = BuildUiDrawList(scene, screen.Size());
  const UiDrawItem& far = list.items.back();
  EXPECT_TRUE(far.clipped);
  // The clip rect is the view's own screen rect, centred at (540, 960): 540 - 200 = 340 and 960 -
  // 200 = 760.
  ExpectRect(far.clipRect, {340, 760, 400, 400});
  Tap("UI/View/Content/Far");
  EXPECT_EQ(clicks, 0);
  // Scrolled into view, the same button clicks.
  scroll->SetNormalizedPosition({0, 0});
  Tap("UI/View/Content/Far");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
