#include "sdl/frame_damage.h"

#include <gtest/gtest.h>

#include <vector>

using vk::engine::Rect;
using vk::engine::Vec2;
using namespace vk::frontend;

namespace {

constexpr Vec2 kScreen{540, 960};

DamageQuad Quad(uint64_t signature, Rect bounds, bool opaque = false) {
  DamageQuad q;
  q.signature = signature;
  q.bounds = bounds;
  q.cover = bounds;
  q.opaque = opaque;
  return q;
}

DamageView View(const void* camera, uint64_t signature, Rect rect = {0, 0, 540, 960}) {
  DamageView v;
  v.camera = camera;
  v.signature = signature;
  v.rect = rect;
  v.clears = true;
  v.paints = true;
  return v;
}

float Area(const Rect& r) { return r.width * r.height; }

bool Inside(const Rect& inner, const std::vector<Rect>& rects) {
  for (const Rect& r : rects)
    if (inner.x >= r.x && inner.y >= r.y && inner.x + inner.width <= r.x + r.width &&
        inner.y + inner.height <= r.y + r.height)
      return true;
  return false;
}

float TotalArea(const std::vector<Rect>& rects) {
  float a = 0;
  for (const Rect& r : rects) a += Area(r);
  return a;
}

// A frame with a keyboard covering the bottom, a key on it and a panel over the world.
struct Frame {
  int camera = 0;
  std::vector<DamageQuad> quads{Quad(1, {0, 615, 540, 345}, true), Quad(2, {20, 630, 65, 70}),
                                Quad(3, {10, 90, 520, 110})};
  std::vector<DamageView> views{View(&camera, 7)};
};

TEST(FrameDamage, FirstFrameIsWholeThenAStillFrameIsNothing) {
  FrameDamage damage;
  Frame f;
  auto first = damage.Compare(kScreen, f.quads, f.views);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], (Rect{0, 0, 540, 960}));
  EXPECT_TRUE(damage.Compare(kScreen, f.quads, f.views).empty());
  damage.Invalidate();
  EXPECT_EQ(damage.Compare(kScreen, f.quads, f.views).size(), 1u);
}

TEST(FrameDamage, AChangedQuadRedrawsItsOldAndNewPlace) {
  FrameDamage damage;
  Frame f;
  damage.Compare(kScreen, f.quads, f.views);

  // Pressed: a new look in the same place.
  f.quads[1].signature = 20;
  auto pressed = damage.Compare(kScreen, f.quads, f.views);
  ASSERT_FALSE(pressed.empty());
  EXPECT_TRUE(Inside(f.quads[1].bounds, pressed));
  EXPECT_LT(TotalArea(pressed), 2 * Area(f.quads[1].bounds));

  // Moved: both places.
  const Rect before = f.quads[1].bounds;
  f.quads[1].bounds = {300, 800, 65, 70};
  auto moved = damage.Compare(kScreen, f.quads, f.views);
  EXPECT_TRUE(Inside(before, moved));
  EXPECT_TRUE(Inside(f.quads[1].bounds, moved));

  // Gone.
  const Rect gone = f.quads[1].bounds;
  f.quads.erase(f.quads.begin() + 1);
  EXPECT_TRUE(Inside(gone, damage.Compare(kScreen, f.quads, f.views)));
}

TEST(FrameDamage, OverlappingQuadsThatSwapOrderAreRedrawn) {
  FrameDamage damage;
  std::vector<DamageQuad> quads{Quad(1, {0, 0, 100, 100}), Quad(2, {50, 50, 100, 100})};
  const std::vector<DamageView> none;
  damage.Compare(kScreen, quads, none);
  std::swap(quads[0], quads[1]);
  auto swapped = damage.Compare(kScreen, quads, none);
  EXPECT_TRUE(Inside({50, 50, 50, 50}, swapped));
  // Apart, their order leaves the same pixels.
  std::vector<DamageQuad> apart{Quad(1, {0, 0, 10, 10}), Quad(2, {200, 200, 10, 10})};
  damage.Compare(kScreen, apart, none);
  std::swap(apart[0], apart[1]);
  EXPECT_TRUE(damage.Compare(kScreen, apart, none).empty());
}

TEST(FrameDamage, AMovingWorldIsRedrawnOnlyWhereNoUnchangedOpaqueQuadCoversIt) {
  struct Case {
    const char* what;
    bool keyboardOpaque;
    bool keyboardChanges;
    float expectBottom;  // the lowest row redrawn
  };
  const Case cases[] = {
      {"opaque keyboard hides the world below it", true, false, 616},
      {"a see-through keyboard does not", false, false, 960},
      {"a keyboard that changes is redrawn whole", true, true, 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDamage damage;
    Frame f;
    f.quads[0].opaque = c.keyboardOpaque;
    damage.Compare(kScreen, f.quads, f.views);
    // The camera moved: all it sees moved.
    f.views[0].signature = 8;
    f.views[0].cameraSignature = 8;
    if (c.keyboardChanges) f.quads[0].signature = 10;
    auto rects = damage.Compare(kScreen, f.quads, f.views);
    ASSERT_FALSE(rects.empty());
    float bottom = 0;
    for (const Rect& r : rects) bottom = std::max(bottom, r.y + r.height);
    EXPECT_EQ(bottom, c.expectBottom);
    EXPECT_TRUE(Inside({0, 0, 540, 615}, rects));
  }
}

TEST(FrameDamage, UnderAStillCameraOnlyThePartsThatChangedAreRedrawn) {
  FrameDamage damage;
  Frame f;
  f.views[0].parts = {Quad(40, {100, 300, 30, 60}), Quad(41, {300, 300, 30, 60}), Quad(42, {0, 250, 540, 365})};
  damage.Compare(kScreen, f.quads, f.views);
  // A robot runs on: where it was and where it is now, nothing else.
  f.views[0].parts[0] = Quad(43, {110, 300, 30, 60});
  f.views[0].signature = 9;
  auto rects = damage.Compare(kScreen, f.quads, f.views);
  ASSERT_FALSE(rects.empty());
  EXPECT_TRUE(Inside({100, 300, 40, 60}, rects));
  EXPECT_LT(TotalArea(rects), 60 * 70);
  // A part that went is redrawn where it was.
  f.views[0].parts.erase(f.views[0].parts.begin() + 1);
  f.views[0].signature = 10;
  EXPECT_TRUE(Inside({300, 300, 30, 60}, damage.Compare(kScreen, f.quads, f.views)));
}

// A race's camera follows the runner over a background camera: it clears no colour, so
// the sky where it shows nothing keeps the background's pixels; a camera that clears
// paints its whole view wherever it goes.
TEST(FrameDamage, AMovingCameraThatClearsNoColourRedrawsOnlyWhatItShows) {
  FrameDamage damage;
  int back = 0, follow = 0;
  std::vector<DamageQuad> none;
  std::vector<DamageView> views{View(&back, 1), View(&follow, 2, {0, 0, 540, 615})};
  views[1].clears = false;
  views[1].parts = {Quad(40, {0, 300, 540, 315}), Quad(41, {200, 250, 60, 80})};
  damage.Compare(kScreen, none, views);
  views[1].cameraSignature = 3;
  views[1].signature = 4;
  views[1].parts = {Quad(40, {0, 310, 540, 305}), Quad(41, {190, 260, 60, 80})};
  auto rects = damage.Compare(kScreen, none, views);
  EXPECT_TRUE(Inside({0, 250, 540, 365}, rects)) << "where its parts were and are";
  for (const Rect& r : rects) EXPECT_GE(r.y, 248) << "the sky above stays";

  views[1].clears = true;
  views[1].cameraSignature = 5;
  views[1].signature = 6;
  damage.Compare(kScreen, none, views);
  views[1].cameraSignature = 7;
  views[1].signature = 8;
  EXPECT_TRUE(Inside({0, 0, 540, 615}, damage.Compare(kScreen, none, views)));
}

TEST(FrameDamage, ACameraThatComesOrGoesRedrawsItsView) {
  FrameDamage damage;
  int cam = 0, corner = 0;
  std::vector<DamageView> views{View(&cam, 1)};
  const std::vector<DamageQuad> none;
  damage.Compare(kScreen, none, views);
  views.push_back(View(&corner, 5, {400, 0, 140, 100}));
  EXPECT_TRUE(Inside({400, 0, 140, 100}, damage.Compare(kScreen, none, views)));
  views.pop_back();
  EXPECT_TRUE(Inside({400, 0, 140, 100}, damage.Compare(kScreen, none, views)));
  // A view that paints nothing leaves nothing to redraw.
  views[0].paints = false;
  damage.Compare(kScreen, none, views);
  views[0].signature = 2;
  EXPECT_TRUE(damage.Compare(kScreen, none, views).empty());
}

TEST(FrameDamage, CoveredAsksAboutEveryOpaqueQuadOfTheFrame) {
  FrameDamage damage;
  Frame f;
  f.quads.push_back(Quad(9, {0, 0, 540, 100}, true));
  damage.Compare(kScreen, f.quads, f.views);
  EXPECT_TRUE(damage.Covered({0, 700, 540, 100}));
  EXPECT_TRUE(damage.Covered({0, 20, 540, 700}) == false);
  EXPECT_TRUE(damage.Covered({100, 10, 50, 50}));
}

TEST(FrameDamage, SubtractAndMergeKeepEveryPixel) {
  const Rect a{0, 0, 100, 100};
  for (const Rect& b : {Rect{25, 25, 50, 50}, Rect{-10, 50, 200, 100}, Rect{200, 200, 5, 5}, Rect{0, 0, 100, 100}}) {
    auto pieces = Subtract(a, b);
    const Rect cut = vk::engine::Intersect(a, b);
    EXPECT_FLOAT_EQ(TotalArea(pieces), Area(a) - Area(cut));
    for (size_t i = 0; i < pieces.size(); ++i)
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_EQ(Area(vk::engine::Intersect(pieces[i], pieces[j])), 0);
  }
  std::vector<Rect> many{{0, 0, 10, 10}, {500, 0, 10, 10}, {0, 900, 10, 10}, {500, 900, 10, 10}, {5, 5, 10, 10}};
  auto merged = MergeRects(many, 3);
  EXPECT_LE(merged.size(), 3u);
  for (const Rect& r : many) EXPECT_TRUE(Inside(r, merged));
  for (size_t i = 0; i < merged.size(); ++i)
    for (size_t j = i + 1; j < merged.size(); ++j)
      EXPECT_EQ(Area(vk::engine::Intersect(merged[i], merged[j])), 0);
}

}  // namespace
