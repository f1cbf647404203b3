#include "headless/engine_script_sink.h"

#include "engine/input_system.h"
#include "headless/input_script.h"
#include "engine/screen.h"
#include "engine/ui_draw_list.h"

namespace vk::frontend {

bool EngineScriptSink::TapPath(const std::string& path, std::string& error) {
  auto& scene = engine_.GetScene();
  engine::SceneObject* o = scene.Find(path);
  if (!o) {
    error = "no object at " + QuoteScriptText(path);
    return false;
  }
  if (!o->ActiveInHierarchy()) {
    error = QuoteScriptText(path) + " is hidden";
    return false;
  }
  auto rect = engine::ScreenRectOf(scene, path);
  if (!rect) {
    error = QuoteScriptText(path) + " is not a control on screen";
    return false;
  }
  Tap(rect->x + rect->width / 2, rect->y + rect->height / 2);
  return true;
}

void EngineScriptSink::TapPoint(float rx, float ry) {
  auto& screen = engine_.Service<engine::Screen>();
  Tap(rx * static_cast<float>(screen.Width()) / kReferenceWidth, ry * static_cast<float>(screen.Height()) / kReferenceHeight);
}

void EngineScriptSink::Tap(float x, float y) {
  auto& input = engine_.Service<engine::InputSystem>();
  input.PointerDown(0, x, y);
  input.PointerUp(0, x, y);
}

void EngineScriptSink::KeyPress(char letter) {
  engine_.Service<engine::InputSystem>().KeyPress(std::string(1, letter));
}

bool EngineScriptSink::Screenshot(const std::string& file, std::string& error) {
  if (!screenshot_) {
    error = "a screenshot needs a display (run without --headless, under Xvfb if need be)";
    return false;
  }
  return screenshot_(file, error);
}

}  // namespace vk::frontend
