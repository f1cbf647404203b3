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
};

// The desktop front end: a window that shows the scene, turns mouse, touch and keys
// into the engine's input, and paces frames at the engine's target rate.
class SdlFrontend {
 public:
  ~SdlFrontend();
  // False with a one-line reason (no display, no OpenGL 3.3, no CJK font).
  bool Open(engine::Engine& engine, const SdlFrontendOptions& options, std::string& error);
  void Close();
  bool IsOpen() const { return window_.IsOpen(); }

  // One frame: events, Tick with the measured time, drawing, pacing. False once the
  // window was closed or the engine asked to quit.
  bool Frame();
  // Draws the current state and writes it as PNG.
  bool Screenshot(const std::string& file, std::string& error);
  // Draws the current state and reads it back as RGBA rows, top first.
  bool DrawAndRead(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error);
  EngineScriptSink& ScriptSink() { return *sink_; }

 private:
  void PumpEvents();
  void Draw();

  engine::Engine* engine_ = nullptr;
  SdlWindow window_;
  SceneRenderer renderer_;
  std::unique_ptr<EngineScriptSink> sink_;
  uint64_t lastCounter_ = 0;
  double fixedStep_ = 0;
  bool paused_ = false;
  bool closed_ = false;
};

}  // namespace vk::frontend
