#pragma once
#include <functional>
#include <string>

#include "engine/engine.h"
#include "headless/input_script.h"

namespace vk::frontend {

// Carries script commands into the engine's input system as a finger and a keyboard
// would, identically for both front ends. Screenshots go to a front-end function; the
// headless front end has none and reports that a display is needed.
class EngineScriptSink : public InputScriptSink {
 public:
  using ScreenshotFn = std::function<bool(const std::string& file, std::string& error)>;
  EngineScriptSink(engine::Engine& engine, ScreenshotFn screenshot = {})
      : engine_(engine), screenshot_(std::move(screenshot)) {}

  bool TapPath(const std::string& path, std::string& error) override;
  void TapPoint(float referenceX, float referenceY) override;
  void KeyPress(char letter) override;
  void Pointer(PointerPhase phase, float referenceX, float referenceY) override;
  void Back() override;
  bool Screenshot(const std::string& file, std::string& error) override;
  bool Texts(const std::string& file, std::string& error) override;
  void Quit() override { engine_.RequestQuit(); }

  // The reference canvas the game is authored for (portrait phone).
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

 private:
  void Tap(float x, float y);
  engine::Engine& engine_;
  ScreenshotFn screenshot_;
};

}  // namespace vk::frontend
