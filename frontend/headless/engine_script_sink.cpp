#include "headless/engine_script_sink.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/input_system.h"
#include "headless/input_script.h"
#include "engine/screen.h"
#include "engine/rich_text.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_graphic.h"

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

void EngineScriptSink::Pointer(PointerPhase phase, float rx, float ry) {
  auto& screen = engine_.Service<engine::Screen>();
  const float x = rx * static_cast<float>(screen.Width()) / kReferenceWidth;
  const float y = ry * static_cast<float>(screen.Height()) / kReferenceHeight;
  auto& input = engine_.Service<engine::InputSystem>();
  switch (phase) {
    case PointerPhase::Down: input.PointerDown(0, x, y); break;
    case PointerPhase::Move: input.PointerMove(0, x, y); break;
    case PointerPhase::Up: input.PointerUp(0, x, y); break;
  }
}

void EngineScriptSink::KeyPress(char letter) {
  engine_.Service<engine::InputSystem>().KeyPress(std::string(1, letter));
}

void EngineScriptSink::Back() { engine_.Service<engine::InputSystem>().Back(); }

bool EngineScriptSink::Texts(const std::string& file, std::string& error) {
  auto& screen = engine_.Service<engine::Screen>();
  auto list = engine::BuildUiDrawList(engine_.GetScene(), screen.Size());
  nlohmann::json texts = nlohmann::json::array();
  auto contains = [](const engine::Rect& outer, const engine::Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
  };
  for (size_t i = 0; i < list.items.size(); ++i) {
    const auto& item = list.items[i];
    if (item.kind != engine::UiItemKind::Text || item.alpha <= 0.003f) continue;
    // What shows of a text is its rectangle inside its mask and the screen; a text
    // scrolled out of sight is not one a child reads.
    engine::Rect mine = item.clipped ? engine::Intersect(item.screenRect, item.clipRect) : item.screenRect;
    mine = engine::Intersect(mine, {0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
    if (engine::IsEmpty(mine)) continue;
    // Nor is a text under a screen or a dimming layer drawn later.
    bool covered = false;
    for (size_t j = i + 1; j < list.items.size() && !covered; ++j) {
      const auto& over = list.items[j];
      covered = over.kind == engine::UiItemKind::Image && over.alpha >= 0.5f &&
                contains(over.clipped ? over.clipRect : over.screenRect, mine);
    }
    if (covered) continue;
    auto* text = dynamic_cast<const engine::Text*>(engine_.GetScene().GetComponent(item.graphic));
    if (!text || text->text.empty()) continue;
    const engine::Rect& r = mine;
    // What is listed is what a child reads: the words without their markup, and each
    // coloured run with its own colour for the contrast check.
    const auto runs = text->richText ? engine::ParseRichText(text->text) : std::vector<engine::TextRun>{};
    nlohmann::json entry{{"text", text->richText ? engine::PlainText(text->text) : text->text},
                         {"rect", {r.x, r.y, r.width, r.height}},
                         {"color", {item.color.r, item.color.g, item.color.b, item.alpha}}};
    if (engine::HasStyledRuns(runs)) {
      nlohmann::json styled = nlohmann::json::array();
      for (const auto& run : runs) {
        const engine::Color c = run.color.value_or(item.color);
        styled.push_back({{"text", run.text}, {"color", {c.r, c.g, c.b, item.alpha}}});
      }
      entry["runs"] = styled;
    }
    texts.push_back(entry);
  }
  nlohmann::json out{{"screen", {screen.Width(), screen.Height()}}, {"texts", texts}};
  std::ofstream f(file);
  f << out.dump(1) << "\n";
  if (!f) {
    error = file + ": cannot be written";
    return false;
  }
  return true;
}

bool EngineScriptSink::Screenshot(const std::string& file, std::string& error) {
  if (!screenshot_) {
    error = "a screenshot needs a display (run without --headless, under Xvfb if need be)";
    return false;
  }
  return screenshot_(file, error);
}

}  // namespace vk::frontend
