#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "harness/test_wave.h"
#include "engine/camera.h"
#include "engine/input_system.h"
#include "engine/layers.h"
#include "engine/screen.h"
#include "engine/timer.h"
#include "engine/tween.h"
#include "engine/ui_canvas.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"
#include "engine/world_shapes.h"
#include "framework/sound.h"
#include "sdl/mixer_audio_backend.h"
#include "sdl/sdl_frontend.h"

using namespace vk::engine;
using namespace vk::frontend;

namespace {

// Tests only that a variable is set. If the display it names cannot be reached, opening the window
// fails the test instead of skipping it.
bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// A window of 270 x 480 pixels with a red box before a blue camera, a green camera
// in the top-right corner, a yellow image and two lines of text.
class SdlDemoScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the test script runs it under Xvfb)";
    SdlFrontendOptions options;
    options.window.width = 270;
    options.window.height = 480;
    Configure(options);
    std::string error;
    ASSERT_TRUE(frontend.Open(engine, options, error)) << error;

    auto& scene = engine.GetScene();
    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->GetTransform().SetPosition({0, 0, -5});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};

    SceneObject* corner = scene.CreateObject("Corner Camera");
    corner->GetTransform().SetPosition({0, 100, 0});
    auto* cc = corner->AddComponent<Camera>();
    cc->clearFlags = CameraClearFlags::SolidColor;
    cc->backgroundColor = {0, 1, 0, 1};
    cc->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    cc->depth = 1;

    SceneObject* box = scene.CreateObject("Box");
    box->GetTransform().SetLocalEulerAngles({20, 30, 0});
    auto* shape = box->AddComponent<MeshShape>();
    shape->color = {1, 0, 0, 1};
    SceneObject* ball = scene.CreateObject("Ball");
    ball->GetTransform().SetPosition({-1.2f, -1.5f, 0});
    ball->AddComponent<MeshShape>()->shape = MeshShapeKind::Sphere;
    SceneObject* pill = scene.CreateObject("Pill");
    pill->GetTransform().SetPosition({1.2f, -1.5f, 0});
    pill->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    pill->AddComponent<MeshShape>()->shape = MeshShapeKind::Capsule;

    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->SetLayer(LayerTable::NameToLayer("UI"));
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    image = Rect(canvas, "Image", {-380, -760}, {200, 200});
    image->AddComponent<Image>()->color = {1, 1, 0, 1};
    SceneObject* hanzi = Rect(canvas, "Hanzi", {0, 600}, {800, 200});
    auto* t1 = hanzi->AddComponent<Text>();
    t1->text = "你好小朋友";
    t1->fontSize = 120;
    t1->alignment = TextAnchor::MiddleCenter;
    SceneObject* pinyin = Rect(canvas, "Pinyin", {0, 350}, {800, 200});
    auto* t2 = pinyin->AddComponent<Text>();
    t2->text = "nǐ hǎo ǖ";
    t2->fontSize = 120;
    t2->alignment = TextAnchor::MiddleCenter;
  }
  virtual void Configure(SdlFrontendOptions&) {}
  SceneObject* Rect(SceneObject* parent, const char* name, Vec2 pos, Vec2 size) {
    SceneObject* o = engine.GetScene().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  struct Pixel {
    int r, g, b;
  };
  Pixel At(const std::vector<uint8_t>& px, int w, float fx, float fy) {
    int x = static_cast<int>(fx * w), y = static_cast<int>(fy * h);
    const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
    return {p[0], p[1], p[2]};
  }
  int CountTextPixels(const std::vector<uint8_t>& px, int w, vk::engine::Rect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;  // white glyph over the blue sky
      }
    return n;
  }

  Engine engine;
  SdlFrontend frontend;
  SceneObject* image = nullptr;
  // Height of the picture last read back, filled in by DrawAndRead and used by At; zero before
  // that.
  int h = 0;
};

TEST_F(SdlDemoScene, DrawsCamerasShapesImagesAndText) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(frontend.Frame());
  // Read back what the next frame draws, before it is swapped away.
  std::string error;
  std::vector<uint8_t> px;
  int w = 0;
  ASSERT_TRUE(frontend.DrawAndRead(px, w, h, error)) << error;
  ASSERT_GT(w, 0);
  // Lighting changes the red of the box, so it is held to limits. The backgrounds and the image
  // are unlit and are compared exactly.
  Pixel centre = At(px, w, 0.5f, 0.5f);
  EXPECT_GT(centre.r, 100);  // the lit red box
  EXPECT_LT(centre.g, 60);
  EXPECT_LT(centre.b, 60);
  Pixel sky = At(px, w, 0.2f, 0.6f);
  EXPECT_EQ(sky.r, 0);
  EXPECT_EQ(sky.b, 255);
  Pixel cornerView = At(px, w, 0.9f, 0.1f);  // viewport (0.75, 0.75) counts from the bottom
  EXPECT_EQ(cornerView.g, 255);
  EXPECT_EQ(cornerView.r, 0);
  auto imageRect = ScreenRectOf(engine.GetScene(), "Canvas/Image");
  ASSERT_TRUE(imageRect);
  // The rectangle is in picture pixels, so its centre is divided by the picture size to get the
  // fractions At expects.
  Pixel yellow = At(px, w, (imageRect->x + imageRect->width / 2) / w, (imageRect->y + imageRect->height / 2) / h);
  EXPECT_EQ(yellow.r, 255);
  EXPECT_EQ(yellow.g, 255);
  EXPECT_EQ(yellow.b, 0);
  for (const char* path : {"Canvas/Hanzi", "Canvas/Pinyin"}) {
    SCOPED_TRACE(path);
    auto r = ScreenRectOf(engine.GetScene(), path);
    ASSERT_TRUE(r);
    EXPECT_GT(CountTextPixels(px, w, *r), 50);
  }
  // The screenshot is the same frame, as a PNG of the drawable's size.
  std::string file = ::testing::TempDir() + "sdl_demo.png";
  ASSERT_TRUE(frontend.Screenshot(file, error)) << error;
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, w);
  EXPECT_EQ(png->h, h);
  SDL_FreeSurface(png);
}

// Markup from the tables is drawn as colour, never as characters: the red run is red,
// the rest keeps the text's white, and the line is no wider than its plain words (the
// tags' letters would make it far wider).
TEST_F(SdlDemoScene, MarkedTextIsDrawnInItsColoursWithoutItsTags) {
  auto* hanzi = engine.GetScene().Find("Canvas/Hanzi");
  auto* text = hanzi->GetComponent<Text>();
  auto* rt = hanzi->GetComponent<RectTransform>();
  rt->sizeDelta = {1000, 200};
  text->alignment = TextAnchor::MiddleLeft;
  std::string error;
  std::vector<uint8_t> px;
  int w = 0;
  auto inkSpan = [&](auto isInk, vk::engine::Rect r) {
    int left = w, right = -1, count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w, static_cast<int>(r.x + r.width)); ++x) {
        const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
        if (!isInk(p)) continue;
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    return std::tuple{count, right - left};
  };
  auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
  auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  auto anyInk = [](const uint8_t* p) { return p[0] > 150 || p[1] > 150; };

  text->text = "钻石不足！";
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(frontend.Frame());
  ASSERT_TRUE(frontend.DrawAndRead(px, w, h, error)) << error;
  auto r = ScreenRectOf(engine.GetScene(), "Canvas/Hanzi");
  ASSERT_TRUE(r);
  const auto [plainInk, plainWidth] = inkSpan(anyInk, *r);
  ASSERT_GT(plainInk, 50);

  text->text = "<color=#FF0000>钻石</color><size=120>不足！</size>";
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(frontend.Frame());
  ASSERT_TRUE(frontend.DrawAndRead(px, w, h, error)) << error;
  const auto [redInk, redWidth] = inkSpan(red, *r);
  const auto [whiteInk, whiteWidth] = inkSpan(white, *r);
  const auto [markedInk, markedWidth] = inkSpan(anyInk, *r);
  EXPECT_GT(redInk, 20) << "the coloured run";
  EXPECT_GT(whiteInk, 20) << "the text's own colour after it";
  EXPECT_LE(markedWidth, plainWidth + 4) << "no tag drawn as characters";
  EXPECT_GE(markedWidth, plainWidth - 4);
}

// The kept frame is drawn again only where something changed; what it shows must be
// what a frame drawn whole shows, whatever changed.
TEST_F(SdlDemoScene, AFrameDrawnWhereItChangedMatchesOneDrawnWhole) {
  auto& scene = engine.GetScene();
  std::string error;
  std::vector<uint8_t> kept, whole;
  int w = 0;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(frontend.Frame());
  ASSERT_TRUE(frontend.DrawAndRead(kept, w, h, error)) << error;
  EXPECT_EQ(frontend.PixelsRedrawnLastFrame(), 0) << "nothing changed";

  struct Change {
    const char* what;
    std::function<void()> apply;
    double most;  // the share of the screen it may draw again
  };
  auto* image = scene.Find("Canvas/Image");
  ASSERT_NE(image, nullptr);
  const Change changes[] = {
      {"an image recoloured", [&] { image->GetComponent<Image>()->color = {0, 1, 1, 1}; }, 0.25},
      {"an image moved", [&] { image->GetComponent<RectTransform>()->anchoredPosition = {-300, -500}; }, 0.25},
      {"a text changed", [&] { scene.Find("Canvas/Pinyin")->GetComponent<Text>()->text = "lǜ"; }, 1.0},
      {"an image gone", [&] { image->SetActive(false); }, 0.25},
      {"a shape turned", [&] { scene.Find("Box")->GetTransform().SetLocalEulerAngles({40, 10, 0}); }, 1.0},
      // Under a camera that stays, only where the ball was and is.
      {"a shape moved", [&] { scene.Find("Ball")->GetTransform().SetPosition({-1.0f, -1.2f, 0}); }, 0.25},
      {"a camera recoloured", [&] { scene.Find("Corner Camera")->GetComponent<Camera>()->backgroundColor = {1, 0, 1, 1}; },
       0.25},
      {"a camera under the main one, which now clears no colour",
       [&] {
         SceneObject* back = scene.CreateObject("Back Camera");
         back->GetTransform().SetPosition({0, -100, 0});
         auto* cam = back->AddComponent<Camera>();
         cam->clearFlags = CameraClearFlags::SolidColor;
         cam->backgroundColor = {0.5f, 0.7f, 1, 1};
         cam->depth = -1;
         scene.Find("Main Camera")->GetComponent<Camera>()->clearFlags = CameraClearFlags::Depth;
       },
       1.0},
      // It follows as a race's camera does: only where its shapes were and are.
      {"a camera that clears no colour moved",
       [&] { scene.Find("Main Camera")->GetTransform().SetPosition({0.2f, 0.1f, -5}); }, 0.75},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    ASSERT_TRUE(frontend.DrawAndRead(kept, w, h, error)) << error;
    const int64_t redrawn = frontend.PixelsRedrawnLastFrame();
    EXPECT_GT(redrawn, 0);
    EXPECT_LE(redrawn, static_cast<int64_t>(c.most * w * h));
    frontend.RedrawWhole();
    ASSERT_TRUE(frontend.DrawAndRead(whole, w, h, error)) << error;
    EXPECT_EQ(frontend.PixelsRedrawnLastFrame(), static_cast<int64_t>(w) * h);
    ASSERT_EQ(kept.size(), whole.size());
    size_t differing = 0;
    for (size_t i = 0; i < kept.size(); ++i) differing += kept[i] != whole[i];
    EXPECT_EQ(differing, 0u);
  }
}

// The same scene, drawn every frame as a moving screen is.
class SdlDemoSceneMoving : public SdlDemoScene {
 protected:
  void Configure(SdlFrontendOptions& options) override { options.restWhenStill = false; }
};

// Where the window shows only the parts of a frame that changed, what reaches the
// screen must add up to the whole frame, also after frames drawn for reading back and
// never shown. The screen is followed here from the rectangles each frame showed.
TEST_F(SdlDemoSceneMoving, TheScreenShowsEveryFrameWhole) {
  if (!frontend.ShowsParts()) GTEST_SKIP() << "this window swaps whole frames";
  auto& scene = engine.GetScene();
  std::vector<uint8_t> screen, back, whole;
  int w = 0;
  ASSERT_TRUE(frontend.Frame());
  ASSERT_TRUE(frontend.ReadBack(screen, w, h));
  auto show = [&] {
    ASSERT_TRUE(frontend.ReadBack(back, w, h));
    for (const vk::engine::Rect& r : frontend.ShownLastFrame())
      for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
          for (int c = 0; c < 4; ++c) {
            const size_t at = (static_cast<size_t>(y) * w + x) * 4 + c;
            screen[at] = back[at];
          }
  };
  show();
  const std::function<void()> changes[] = {
      [&] { scene.Find("Canvas/Image")->GetComponent<Image>()->color = {0, 1, 1, 1}; },
      [&] { scene.Find("Ball")->GetTransform().SetPosition({-1.0f, -1.2f, 0}); },
      [&] { scene.Find("Canvas/Pinyin")->GetComponent<Text>()->text = "lǜ"; },
      [&] { scene.Find("Main Camera")->GetTransform().SetPosition({0.2f, 0.1f, -5}); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(::testing::Message() << "change " << i);
    std::string error;
    changes[i]();
    // Every other change is first drawn for reading back, as a script's screenshot is.
    if (i % 2 == 1) {
      ASSERT_TRUE(frontend.DrawAndRead(whole, w, h, error)) << error;
    }
    ASSERT_TRUE(frontend.Frame());
    show();
    // Only part of the frame was drawn again, so what is followed here is the accounting
    // of parts (the camera, though, clears its whole view: moving it changes everything).
    // What the window copied may still be all of it, when it was uncovered meanwhile.
    if (i < 3) {
      EXPECT_LT(frontend.PixelsRedrawnLastFrame(), static_cast<int64_t>(w) * h);
    }
    frontend.RedrawWhole();
    ASSERT_TRUE(frontend.DrawAndRead(whole, w, h, error)) << error;
    ASSERT_EQ(screen.size(), whole.size());
    size_t differing = 0;
    for (size_t p = 0; p < screen.size(); p += 4)
      differing += screen[p] != whole[p] || screen[p + 1] != whole[p + 1] || screen[p + 2] != whole[p + 2];
    EXPECT_EQ(differing, 0u);
    // The whole redraw was drawn and not shown: the next frame shows it, all of it.
    ASSERT_TRUE(frontend.Frame());
    show();
  }
}

TEST_F(SdlDemoScene, TapsReachTheTopmostButtonAndKeysReachTheGame) {
  auto& scene = engine.GetScene();
  int lowClicks = 0, highClicks = 0;
  auto* low = image->AddComponent<Button>();
  // The listeners refer to locals of this test, so no click may be delivered after it returns.
  low->onClick.AddListener([&] { ++lowClicks; });

  SceneObject* top = scene.CreateObject("Top");
  top->AddComponent<RectTransform>();
  top->AddComponent<Canvas>()->sortingOrder = 10;
  top->AddComponent<CanvasScaler>();
  SceneObject* cover = Rect(top, "Cover", {380, -760}, {200, 200});
  cover->AddComponent<Image>();
  cover->AddComponent<Button>()->onClick.AddListener([&] { ++highClicks; });
  // A second button exactly under the cover: the cover's canvas is higher, so it wins.
  SceneObject* under = Rect(scene.Find("Canvas"), "Under", {380, -760}, {200, 200});
  under->AddComponent<Image>();
  int underClicks = 0;
  under->AddComponent<Button>()->onClick.AddListener([&] { ++underClicks; });
  ASSERT_TRUE(frontend.Frame());

  auto push = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    // Any number but SDL_TOUCH_MOUSEID marks the event as coming from a real mouse, not as one SDL
    // derived from a touch.
    e.button.which = 0;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    SDL_PushEvent(&e);
  };
  int winW = 0, winH = 0, drawW = 0, drawH = 0;
  SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &winW, &winH);
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &drawW, &drawH);
  // Presses and releases within one frame, which must still count as a click. A failed assertion
  // in here leaves only the lambda; the test goes on to its click counts.
  auto tapCentre = [&](const char* path) {
    auto r = ScreenRectOf(scene, path);
    ASSERT_TRUE(r);
    // The rectangle is in drawable pixels but SDL mouse events use window coordinates, and the two
    // differ on high-density displays. With a drawable twice as wide as the window, pixel 400
    // becomes 200.
    float x = (r->x + r->width / 2) * winW / drawW, y = (r->y + r->height / 2) * winH / drawH;
    push(SDL_MOUSEBUTTONDOWN, x, y);
    push(SDL_MOUSEBUTTONUP, x, y);
    ASSERT_TRUE(frontend.Frame());
  };
  tapCentre("Canvas/Image");
  EXPECT_EQ(lowClicks, 1);
  tapCentre("Top/Cover");
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(underClicks, 0);

  std::vector<std::string> keys;
  engine.Service<InputSystem>().AddKeyListener([&](const KeyEvent& k) { keys.push_back(k.key); });
  // Both keys are queued before a single frame, so the listener must receive them in order within
  // it. A letter arrives as its lower-case character, Escape by name.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_g;
  SDL_PushEvent(&key);
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  ASSERT_TRUE(frontend.Frame());
  EXPECT_EQ(keys, (std::vector<std::string>{"g", "Escape"}));
}

// Runs the loop until `seconds` of real time have passed; answers the frames drawn.
int64_t DrawnDuring(SdlFrontend& frontend, double seconds) {
  const int64_t before = frontend.FramesDrawn();
  const Uint64 start = SDL_GetPerformanceCounter();
  while (static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency()) <
         seconds)
    if (!frontend.Frame()) break;
  return frontend.FramesDrawn() - before;
}

TEST_F(SdlDemoScene, RestsOnAStillScreenAndWakesForInputTimersAndTweens) {
  auto& scene = engine.GetScene();
  int clicks = 0;
  image->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  std::vector<std::string> keys;
  engine.Service<InputSystem>().AddKeyListener([&](const KeyEvent& k) { keys.push_back(k.key); });
  // The window's first events (shown, exposed, focus) each ask for a frame; then it settles.
  for (int i = 0; i < 20 && DrawnDuring(frontend, 0.3) > 0; ++i) {
  }
  // Windows of other tests opening on the same display uncover this one, which rightly
  // redraws it; that is not what this test counts.
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  struct Restore {
    ~Restore() { SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE); }
  } restore;
  EXPECT_EQ(DrawnDuring(frontend, 1.0), 0) << "a still screen is drawn again";

  // Each wake-up is answered by the very next turn of the loop.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_k;
  SDL_PushEvent(&key);
  int64_t drawn = frontend.FramesDrawn();
  ASSERT_TRUE(frontend.Frame());
  EXPECT_EQ(frontend.FramesDrawn(), drawn + 1);
  EXPECT_EQ(keys, std::vector<std::string>{"k"});

  auto r = ScreenRectOf(scene, "Canvas/Image");
  ASSERT_TRUE(r);
  int winW = 0, winH = 0, drawW = 0, drawH = 0;
  SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &winW, &winH);
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &drawW, &drawH);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>((r->x + r->width / 2) * winW / drawW);
    e.button.y = static_cast<int>((r->y + r->height / 2) * winH / drawH);
    SDL_PushEvent(&e);
  }
  drawn = frontend.FramesDrawn();
  ASSERT_TRUE(frontend.Frame());
  EXPECT_EQ(frontend.FramesDrawn(), drawn + 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(DrawnDuring(frontend, 0.5), 0) << "a tap that starts nothing leaves the screen still";

  // A tween moves on every frame until it ends, then the screen rests again.
  SceneObject* box = scene.Find("Box");
  ASSERT_NE(box, nullptr);
  auto tween = engine.Service<TweenManager>().Move(*box, {0, 0.5f, 0}, 0.3);
  // Every turn of the loop draws while it plays, however slowly a busy machine draws.
  int turns = 0;
  for (; turns < 200 && tween.IsPlaying(); ++turns) {
    drawn = frontend.FramesDrawn();
    ASSERT_TRUE(frontend.Frame());
    ASSERT_EQ(frontend.FramesDrawn(), drawn + 1) << "a turn of the loop rested while a tween played";
  }
  EXPECT_GT(turns, 1);
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 1e-4f);
  EXPECT_EQ(DrawnDuring(frontend, 0.5), 0);

  // A timer on game time, set by a key, fires after its delay in real time however long
  // the rest before it was.
  bool fired = false;
  Uint64 start = 0;
  double firedAfter = 0;
  engine.Service<InputSystem>().AddKeyListener([&](const KeyEvent& k) {
    if (k.key != "t") return;
    engine.Service<TimerQueue>().AddTimer(0.6, [&] {
      fired = true;
      firedAfter = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    });
  });
  key.key.keysym.sym = SDLK_t;
  start = SDL_GetPerformanceCounter();
  SDL_PushEvent(&key);
  EXPECT_LE(DrawnDuring(frontend, 1.5), 3);
  EXPECT_TRUE(fired);
  EXPECT_GT(firedAfter, 0.55);
  EXPECT_LT(firedAfter, 1.3);
}

TEST(MixerAudioBackend, PlaysMutesAndStops) {
  // The last argument, 0, keeps a driver already set in the environment. The dummy driver needs no
  // sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  MixerAudioBackend audio;
  std::string error;
  ASSERT_TRUE(audio.Open(error)) << error;
  ClipId clip = audio.LoadClip("tone", vk::test::MakeWave(2.0, 22050, true), error);
  ASSERT_NE(clip, 0) << error;
  VoiceSettings s;
  s.volume = 0.5f;
  // A looping voice does not end by itself, so only Stop can explain why it is silent at the end.
  s.loop = true;
  VoiceId v = audio.Play(clip, s, error);
  ASSERT_NE(v, 0) << error;
  EXPECT_TRUE(audio.IsPlaying(v));
  // SDL_mixer volumes run from 0 to 128, so 0.5 becomes 64.
  EXPECT_EQ(audio.ChannelVolume(v), 64);
  audio.SetVolume(v, 0);  // what a muted group asks of a playing voice
  EXPECT_EQ(audio.ChannelVolume(v), 0);
  EXPECT_TRUE(audio.IsPlaying(v));
  audio.Stop(v);
  EXPECT_FALSE(audio.IsPlaying(v));
  // Four bytes that are no sound file: the id is 0 and the error names the clip.
  EXPECT_EQ(audio.LoadClip("junk", {1, 2, 3, 4}, error), 0);
  EXPECT_NE(error.find("junk"), std::string::npos);
}

std::vector<uint8_t> PackageSound(const std::string& relative) {
  std::ifstream in(std::string(PINYINRUN_PACKAGE_DIR) + "/Assets/GameMain/GMResources/Sounds/" + relative,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's tunes stream: played, muted, paused and stopped like any voice; a second
// tune asked for while one streams still plays, beside it; a clip going away stops it.
TEST(MixerAudioBackend, TunesStreamAndASecondTunePlaysBesideTheFirst) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  MixerAudioBackend audio;
  std::string error;
  ASSERT_TRUE(audio.Open(error)) << error;
  const auto homeBytes = PackageSound("bgm_home.ogg"), battleBytes = PackageSound("bgm_battle.ogg");
  ASSERT_GT(homeBytes.size(), 4u);
  ASSERT_GT(battleBytes.size(), 4u);
  ClipId home = audio.LoadClip("bgm_home", homeBytes, error);
  ClipId battle = audio.LoadClip("bgm_battle", battleBytes, error);
  ASSERT_NE(home, 0) << error;
  ASSERT_NE(battle, 0) << error;
  VoiceSettings s;
  s.loop = true;
  s.volume = 0.5f;
  VoiceId first = audio.Play(home, s, error);
  ASSERT_NE(first, 0) << error;
  EXPECT_TRUE(audio.IsPlaying(first));
  EXPECT_EQ(audio.ChannelVolume(first), 64);
  audio.SetVolume(first, 0);
  EXPECT_EQ(audio.ChannelVolume(first), 0);
  audio.Pause(first);
  EXPECT_TRUE(audio.IsPlaying(first)) << "a paused tune is still the one that plays";
  audio.Resume(first);

  VoiceId second = audio.Play(battle, s, error);
  ASSERT_NE(second, 0) << error;
  EXPECT_TRUE(audio.IsPlaying(first));
  EXPECT_TRUE(audio.IsPlaying(second));
  EXPECT_EQ(audio.ChannelVolume(second), 64);

  audio.Stop(first);
  EXPECT_FALSE(audio.IsPlaying(first));
  EXPECT_TRUE(audio.IsPlaying(second));
  VoiceId again = audio.Play(home, s, error);  // the stream is free again
  ASSERT_NE(again, 0) << error;
  EXPECT_TRUE(audio.IsPlaying(again));
  audio.UnloadClip(home);
  EXPECT_FALSE(audio.IsPlaying(again));
  audio.UnloadClip(battle);
  EXPECT_FALSE(audio.IsPlaying(second));

  // A short sound played once leaves the stream to the tune that follows it.
  ClipId countdown = audio.LoadClip("countdown", PackageSound("countdown.ogg"), error);
  ASSERT_NE(countdown, 0) << error;
  battle = audio.LoadClip("bgm_battle", battleBytes, error);
  VoiceSettings once;
  VoiceId counting = audio.Play(countdown, once, error);
  ASSERT_NE(counting, 0) << error;
  EXPECT_FALSE(audio.Streaming(counting));
  VoiceId tune = audio.Play(battle, s, error);
  ASSERT_NE(tune, 0) << error;
  EXPECT_TRUE(audio.Streaming(tune));
  EXPECT_TRUE(audio.IsPlaying(counting));

  std::vector<uint8_t> broken(homeBytes.begin(), homeBytes.begin() + 64);  // an Ogg page cut short
  EXPECT_EQ(audio.LoadClip("cut", broken, error), 0);
  EXPECT_NE(error.find("cut"), std::string::npos);
}

// The sound manager drives the mixer: a muted group silences its playing sound at
// once, and stopping it frees the mixer channel.
TEST(MixerAudioBackend, SoundGroupsMuteAndStopThroughTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine;
  auto* sound = engine.GetScene().CreateObject("Sound")->AddComponent<vk::fw::SoundComponent>();
  auto mixer = std::make_unique<MixerAudioBackend>();
  // Ownership moves to the sound component below, so this plain pointer is kept for reading
  // channels. It may be used only while the engine lives.
  MixerAudioBackend* backend = mixer.get();
  std::string error;
  ASSERT_TRUE(mixer->Open(error)) << error;
  sound->SetBackend(std::move(mixer));
  ASSERT_TRUE(sound->AddSoundGroup("Sound"));
  // Hands over generated bytes within the call, so no file is read and the name passed to
  // PlaySound need not exist.
  sound->SetAssetLoader([](const std::string&, auto onBytes, auto) { onBytes(vk::test::MakeWave(1.0, 22050, true)); });
  vk::fw::PlaySoundParams params;
  params.loop = true;
  int serial = sound->PlaySound("Sounds/tone.wav", "Sound", 0, params);
  ASSERT_GT(serial, 0);
  // The sound may start on a later frame than the request, so up to three are allowed and the loop
  // ends as soon as it plays.
  for (int i = 0; i < 3 && !sound->IsPlayingSound(serial); ++i) engine.Tick(1.0 / 60);
  ASSERT_TRUE(sound->IsPlayingSound(serial));
  VoiceId voice = sound->VoiceOf(serial);
  EXPECT_EQ(backend->ChannelVolume(voice), 128);
  // No frame runs between a change to the group and the check that follows, so mute and volume
  // must act on the playing voice directly.
  sound->GetSoundGroup("Sound")->SetMute(true);
  EXPECT_EQ(backend->ChannelVolume(voice), 0);
  sound->GetSoundGroup("Sound")->SetMute(false);
  sound->GetSoundGroup("Sound")->SetVolume(0.5f);
  EXPECT_EQ(backend->ChannelVolume(voice), 64);
  EXPECT_TRUE(sound->StopSound(serial));
  // Gives the stop one frame to free the channel before the backend is asked about the old voice.
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(backend->IsPlaying(voice));
}

}  // namespace

namespace {

// A landscape window keeps the portrait screen whole: a 9 : 16 area in the middle,
// black bars at the sides, and taps mapped into the area.
TEST(SdlLandscapeWindow, ShowsThePortraitAreaCentredWithBarsAndMapsTaps) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the test script runs it under Xvfb)";
  Engine engine;
  SdlFrontend frontend;
  SdlFrontendOptions options;
  options.window.width = 960;
  options.window.height = 540;
  std::string error;
  ASSERT_TRUE(frontend.Open(engine, options, error)) << error;
  int drawW = 0, drawH = 0, winW = 0, winH = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &drawW, &drawH);
  SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &winW, &winH);
  ASSERT_GT(drawW, drawH) << "the window came out portrait";
  const int areaW = drawH * 9 / 16, bar = (drawW - areaW) / 2;
  EXPECT_EQ(engine.Service<Screen>().Width(), areaW);
  EXPECT_EQ(engine.Service<Screen>().Height(), drawH);

  auto& scene = engine.GetScene();
  SceneObject* camObj = scene.CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 1, 1};
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->SetLayer(LayerTable::NameToLayer("UI"));
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  // The left half of the portrait canvas is one button.
  SceneObject* left = scene.CreateObject("Left", canvas);
  auto* rt = left->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  left->AddComponent<Image>()->color = {1, 1, 0, 1};
  int clicks = 0;
  left->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  ASSERT_TRUE(frontend.Frame());

  auto click = [&](int drawX) {
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = drawX * winW / drawW;
    e.button.y = winH / 2;
    e.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    ASSERT_TRUE(frontend.Frame());
  };
  click(bar / 2);  // in the left bar: outside the game
  EXPECT_EQ(clicks, 0);
  click(bar + areaW / 4);  // the left quarter of the area: the button
  EXPECT_EQ(clicks, 1);
  click(bar + areaW * 3 / 4);  // the right quarter: the camera's sky
  EXPECT_EQ(clicks, 1);

  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(frontend.DrawAndRead(px, w, h, error)) << error;
  auto at = [&](int x) {
    const uint8_t* p = px.data() + (static_cast<size_t>(h / 2) * w + x) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(bar / 2), (std::array<int, 3>{0, 0, 0})) << "left bar";
  EXPECT_EQ(at(w - bar / 2), (std::array<int, 3>{0, 0, 0})) << "right bar";
  EXPECT_GT(at(bar + areaW / 4)[1], 200) << "the button, yellow";
  EXPECT_GT(at(bar + areaW * 3 / 4)[2], 200) << "the sky, blue";
  EXPECT_LT(at(bar + areaW * 3 / 4)[0], 60);
}

}  // namespace
