#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "headless/engine_script_sink.h"
#include "sdl/gl_textures.h"
#include "sdl/scene_renderer.h"

namespace vk::frontend {

struct WebFrontendOptions {
  // The element the game draws into.
  std::string canvasSelector = "#canvas";
  // CSS font list of the interface font; the browser picks the faces.
  std::string fontFamily = "\"Noto Sans CJK SC\", sans-serif";
  SpriteCache::Resolver sprites;
  // Seconds each frame advances the clock; 0 uses the measured time. A scripted run sets
  // it so its frame numbers mean the same moments as on the desktop and headless.
  double fixedStep = 0;
  // On a still screen, ask the browser for no animation frame until input arrives or
  // the engine's next due moment.
  bool restWhenStill = true;
  // Device pixels drawn per CSS pixel at most: a phone's 3x screen drawn whole costs
  // nine times the pixels for little a child can see.
  double maxPixelRatio = 2;
};

// The browser front end: WebGL 2 on a canvas that fills the page with the portrait
// screen (bars beside it on a wide one), pointer, touch and keys turned into the
// engine's input, frames paced by the browser's animation frames. While nothing moves
// it asks for no frames at all until input arrives or something is due.
class WebFrontend {
 public:
  // Runs before each frame's tick with the number of frames run so far; false ends
  // the loop (a script that failed or quit).
  using FrameHook = std::function<bool(int64_t frame)>;

  bool Open(engine::Engine& engine, const WebFrontendOptions& options, std::string& error);
  // Hands the loop to the browser: Frame runs on every animation frame from now on;
  // `afterFrame` runs after each frame is drawn, `onEnd` once the loop has ended.
  void Run(FrameHook beforeTick, std::function<void()> afterFrame, std::function<void()> onEnd);
  EngineScriptSink& ScriptSink() { return *sink_; }
  // Draws the current state and hands it to the page as a PNG download.
  bool Screenshot(const std::string& file, std::string& error);
  int64_t FramesDrawn() const { return framesDrawn_; }

  // Browser callbacks.
  void Frame(double nowMs);
  void Wake();
  void Resize();
  void SetPaused(bool paused);

 private:
  void Draw();
  void RequestFrame();
  float ToScreenX(double cssX) const;
  float ToScreenY(double cssY) const;
  friend struct WebInput;

  engine::Engine* engine_ = nullptr;
  SceneRenderer renderer_;
  std::unique_ptr<EngineScriptSink> sink_;
  WebFrontendOptions options_;
  FrameHook beforeTick_;
  std::function<void()> afterFrame_;
  std::function<void()> onEnd_;
  int drawW_ = 1, drawH_ = 1, areaX_ = 0, areaW_ = 1, areaH_ = 1;
  double pixelRatio_ = 1;
  double lastMs_ = -1;
  bool frameRequested_ = false;
  long wakeTimer_ = 0;
  bool rested_ = false;
  bool paused_ = false;
  bool ended_ = false;
  int64_t framesRun_ = 0;
  int64_t framesDrawn_ = 0;
};

}  // namespace vk::frontend
