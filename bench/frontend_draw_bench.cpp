// Drawing cost of a busy battle-like screen in the desktop front end: five roads of
// sixty letter tiles, three hundred boxes and a full-screen interface of forty
// controls and twenty texts. Needs a display (Xvfb will do).
#ifdef PINYINRUN_HAS_SDL
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/camera.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/world_shapes.h"
#include "sdl/sdl_frontend.h"

namespace {

using namespace vk::engine;

// Fills the scene with a fixed layout and no random values, so each run draws the same picture and
// timings can be compared.
void BuildBusyScene(Scene& scene) {
  SceneObject* cam = scene.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 12, -10});
  cam->GetTransform().SetLocalEulerAngles({40, 0, 0});
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  const char* letters = "abcdefghijklmnopqrstuvwxyz";
  for (int road = 0; road < 5; ++road)
    for (int i = 0; i < 60; ++i) {
      SceneObject* tile = scene.CreateObject("Tile");
      // Centres the five roads on x = 0: road 0 lies at -4 and road 4 at 4.
      tile->GetTransform().SetPosition({(road - 2) * 2.0f, 0, i * 1.2f});
      tile->GetTransform().SetLocalScale({1.6f, 0.2f, 1.0f});
      tile->AddComponent<MeshShape>()->color = {0.9f, 0.8f, 0.5f, 1};
      SceneObject* letter = scene.CreateObject("Letter", tile);
      letter->GetTransform().SetLocalPosition({0, 0.6f, 0});
      letter->GetTransform().SetLocalEulerAngles({90, 0, 0});
      auto* t = letter->AddComponent<Text3D>();
      // Each road starts seven letters further on, so road 1 begins with 'h' and neighbouring
      // roads show different letters. The remainder keeps the index within the 26 letters.
      t->text = std::string(1, letters[(road * 7 + i) % 26]);
      t->fontSize = 0.8f;
    }
  for (int i = 0; i < 300; ++i) {
    SceneObject* box = scene.CreateObject("Box");
    // Rows of twenty boxes. The integer division i / 20 gives the row, 0 to 14, so z runs from 10
    // to 31 while x runs from -15 to 13.5.
    box->GetTransform().SetPosition({(i % 20 - 10) * 1.5f, 1, 10 + (i / 20) * 1.5f});
    box->AddComponent<MeshShape>()->color = {0.3f, 0.6f, 1, 1};
  }
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = scene.CreateObject("Control", canvas);
    auto* rt = o->AddComponent<RectTransform>();
    // Eight columns and five rows at a pitch of 130, which leaves gaps of 10 between controls 120
    // wide. Control 9 is in column 1 of row 1, at (-325, -430).
    rt->anchoredPosition = {static_cast<float>((i % 8) * 130 - 455), static_cast<float>(-(i / 8) * 130 - 300)};
    rt->sizeDelta = {120, 120};
    o->AddComponent<Image>()->color = {1, 0.7f, 0.2f, 0.9f};
  }
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = scene.CreateObject("Label", canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = {0, static_cast<float>(900 - i * 60)};
    rt->sizeDelta = {1000, 60};
    auto* t = o->AddComponent<Text>();
    // The number makes each label's text different, and the mix of Chinese characters and accented
    // Latin letters exercises both kinds of glyph.
    t->text = "第" + std::to_string(i + 1) + "关 dì " + std::to_string(i + 1) + " guān";
    t->fontSize = 40;
  }
}

void BM_BusyScreenFrame(benchmark::State& state) {
  // Checked before the engine is built, so a machine without a display reports a skipped
  // benchmark.
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  // Declared before the front end, which is opened on it, so the engine is destroyed after the
  // front end.
  Engine engine;
  vk::frontend::SdlFrontend frontend;
  vk::frontend::SdlFrontendOptions options;
  std::string error;
  if (!frontend.Open(engine, options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildBusyScene(engine.GetScene());
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  frontend.DrawAndRead(px, w, h, error);  // warm the text cache
  for (auto _ : state) {
    // Inside the timed loop, so the figure covers the engine's update as well as the drawing.
    engine.Tick(1.0 / 60);
    // Reading one frame back makes the driver finish the frame inside the timing.
    frontend.DrawAndRead(px, w, h, error);
    benchmark::DoNotOptimize(px.data());
  }
  // The library divides the value by the elapsed time and then inverts it, which leaves the share
  // of a 60 Hz frame used per iteration. For 100 iterations in 0.5 seconds: 100/60 is 1.67,
  // divided by 0.5 is 3.33, inverted is 0.3.
  state.counters["budget_fraction"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Wall time, because waiting for the driver to finish a frame uses little CPU time here.
BENCHMARK(BM_BusyScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
#endif
