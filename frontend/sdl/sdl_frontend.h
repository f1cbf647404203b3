#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "headless/engine_script_sink.h"
#include "sdl/gl_textures.h"
#include "sdl/scene_renderer.h"
#include "sdl/sdl_window.h"

namespace vk::frontend {

struct SdlFrontendOptions {
  WindowOptions window;
  // Fontconfig pattern of the interface font; it must be able to draw Chinese.
  std::string fontFamily = "Noto Sans CJK SC";
  SpriteCache::Resolver sprites;
  // Seconds each frame advances the clock; 0 uses the measured time. A scripted run sets
  // it so its frame numbers mean the same moments on a slow display as headless.
  double fixedStep = 0;
  // On a still screen, sleep until input or the engine's next due moment instead of
  // drawing the same picture again. Runs that count frames (a script, a frame limit)
  // keep every frame.
  bool restWhenStill = true;
  // Shown the moment the window opens, before the first frame is ready (as a phone
  // shows an app's launch colour); the loading screen's sky.
  engine::Color launchColor{0, 0, 0, 1};
};

// The desktop front end: a window that shows the scene, turns mouse, touch and keys
// into the engine's input, and paces frames at the engine's target rate. While nothing
// moves it rests: no frame is run or drawn until input arrives or the engine has
// something due (a timer, a routine's wait, a tween).
class SdlFrontend {
 public:
  ~SdlFrontend();
  // False with a one-line reason (no display, no OpenGL 3.3, no CJK font).
  bool Open(engine::Engine& engine, const SdlFrontendOptions& options, std::string& error);
  void Close();
  bool IsOpen() const { return window_.IsOpen(); }

  // One turn of the loop: events, Tick with the measured time, drawing, pacing; on a
  // still screen at most a quarter of a second of rest instead, with no frame. False
  // once the window was closed or the engine asked to quit.
  bool Frame();
  // Frames drawn since the window opened (screenshots included).
  int64_t FramesDrawn() const { return framesDrawn_; }
  int64_t TrianglesLastFrame() const { return renderer_.TrianglesLastFrame(); }
  // Pixels the last frame drew again; the rest of the kept frame stayed as it was.
  int64_t PixelsRedrawnLastFrame() const { return renderer_.PixelsRedrawnLastFrame(); }
  // The next frame is drawn whole, as the first one was.
  void RedrawWhole() { renderer_.RedrawWhole(); }
  // Seconds from the window appearing to its first picture and to its first frame.
  double SecondsToFirstPicture() const { return firstPicture_; }
  double SecondsToFirstFrame() const { return firstFrame_; }
  // Draws the current state and writes it as PNG.
  bool Screenshot(const std::string& file, std::string& error);
  // Draws the current state and reads it back as RGBA rows, top first.
  bool DrawAndRead(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error);
  // Whether the window shows only what frames changed (see SdlWindow::ShowsParts), and
  // what the last frame put on screen.
  bool ShowsParts() const { return window_.ShowsParts(); }
  const std::vector<engine::Rect>& ShownLastFrame() const { return window_.LastShown(); }
  // Reads the window's picture as the last frame left it, without drawing.
  bool ReadBack(std::vector<uint8_t>& rgba, int& width, int& height) const {
    return window_.ReadPixels(rgba, width, height);
  }
  EngineScriptSink& ScriptSink() { return *sink_; }

 private:
  // True when an event needs a frame (input, the window changed or was uncovered).
  bool PumpEvents();
  void Draw();
  // Seconds past the last frame's tick, on the engine's real time line.
  double RealNow() const;
  // Sleeps while nothing is due, for at most `slice` seconds; true when a frame is needed.
  bool Rest(double slice);

  engine::Engine* engine_ = nullptr;
  SdlWindow window_;
  SceneRenderer renderer_;
  std::unique_ptr<EngineScriptSink> sink_;
  uint64_t lastCounter_ = 0;
  double fixedStep_ = 0;
  bool restWhenStill_ = true;
  bool rested_ = false;
  static constexpr int kFramesBetweenTrims = 300;
  // What frames drew and the screen does not show yet, in window pixels.
  std::vector<engine::Rect> unshown_;
  static constexpr size_t kMostUnshown = 8;
  static constexpr double kKeepUnseenPictures = 5;
  int framesSinceTrim_ = 0;
  int64_t framesDrawn_ = 0;
  uint64_t windowShown_ = 0;
  double firstPicture_ = -1, firstFrame_ = -1;
  bool paused_ = false;
  bool closed_ = false;
};

}  // namespace vk::frontend
