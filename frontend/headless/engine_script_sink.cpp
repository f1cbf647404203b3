#include "headless/engine_script_sink.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/input_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_rect_transform.h"
#include "engine/world_shapes.h"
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
  // The axes scale separately: on a 720 x 1280 screen the reference point (540, 960) becomes (360,
  // 640).
  Tap(rx * static_cast<float>(screen.Width()) / kReferenceWidth, ry * static_cast<float>(screen.Height()) / kReferenceHeight);
}

void EngineScriptSink::Tap(float x, float y) {
  auto& input = engine_.Service<engine::InputSystem>();
  // Down and up share pointer 0 and one position, so the tap contains no movement.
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
    // The em on screen, which a size check compares across screens and with the world.
    auto* rt = text->Owner().GetComponent<engine::RectTransform>();
    entry["size"] = static_cast<float>(text->fontSize) * (rt ? rt->PixelScale().y : 1.0f);
    entry["path"] = text->Owner().Path();
    texts.push_back(entry);
  }
  // Texts standing in the world (the road's letters and characters), as the main camera
  // shows them: a child reads them beside the keys.
  if (auto* camera = engine::Camera::Main(engine_.GetScene())) {
    engine_.GetScene().ForEachObject([&](engine::SceneObject& object) {
      auto* text = object.GetComponent<engine::Text3D>();
      if (!text || text->text.empty() || !object.ActiveInHierarchy() || !camera->SeesLayer(object.Layer())) return;
      const auto& t = object.GetTransform();
      const engine::Vec3 centre = t.Position();
      const engine::Vec3 up = t.Rotation() * engine::Vec3{0, 1, 0};
      const float em = text->fontSize * engine::Text3D::EmPerFontSize;
      const engine::Vec3 a = camera->WorldToScreenPoint(centre - up * (em / 2));
      const engine::Vec3 b = camera->WorldToScreenPoint(centre + up * (em / 2));
      if (a.z <= 0 || b.z <= 0) return;  // behind the camera
      const float size = std::fabs(a.y - b.y);
      // A character takes its em in width, a letter or a space about 0.6 of it.
      float ems = 0;
      for (size_t i = 0; i < text->text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text->text[i]);
        if ((c & 0xC0) == 0x80) continue;
        ems += c >= 0xE3 ? 1.0f : 0.6f;
      }
      const float width = size * ems;
      engine::Rect r{(a.x + b.x) / 2 - width / 2, std::min(a.y, b.y), width, size};
      r = engine::Intersect(r, {0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
      if (engine::IsEmpty(r)) return;
      // The world is drawn first: a screen or a dimming layer over it hides it.
      for (const auto& over : list.items)
        if (over.kind == engine::UiItemKind::Image && over.alpha >= 0.5f &&
            contains(over.clipped ? over.clipRect : over.screenRect, r))
          return;
      texts.push_back({{"text", text->text},
                       {"rect", {r.x, r.y, r.width, r.height}},
                       {"color", {text->color.r, text->color.g, text->color.b, text->color.a}},
                       {"size", size},
                       {"path", object.Path()},
                       {"world", true}});
    });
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
