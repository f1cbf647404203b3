#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace vk::engine {

class Scene;
class Graphic;
class RectTransform;
class SceneObject;

enum class UiItemKind { Image, Text, RawImage };

// One graphic to draw, in drawing order. Rectangles are screen pixels, y down.
struct UiDrawItem {
  UiItemKind kind = UiItemKind::Image;
  Handle object;           // the graphic's object
  Handle graphic;          // the Image or Text component
  Rect screenRect;
  bool clipped = false;    // when set, only clipRect of it is visible and tappable
  Rect clipRect;
  float alpha = 1;         // canvas groups times the colour's own alpha
  Color color;             // colour times the control's tint, alpha replaced by `alpha`
  Vec2 pixelScale{1, 1};   // pixels per canvas unit (font sizes, sliced borders)
  bool raycastTarget = false;  // catches taps (raycastTarget and every group blocks)
  int sortingOrder = 0;    // of the canvas group that draws it
};

struct UiDrawList {
  std::vector<UiDrawItem> items;
};

// The one description of the UI: the front end draws these items in order, and the
// input system's hit test walks the same list backwards, so what is seen on top is
// what is tapped. Canvases draw by render mode (camera canvases by camera depth, then
// overlays), then sortingOrder, then hierarchy order; inside a canvas, hierarchy order.
// Grid layouts are applied first.
UiDrawList BuildUiDrawList(Scene& scene, Vec2 screenSize);

// The top-most item under the point that catches taps, or nullptr.
const UiDrawItem* HitTest(const UiDrawList& list, Vec2 screenPoint);

// The screen rectangle of a UI object (pixels, y down); nullopt when the path names no
// object with a RectTransform.
std::optional<Rect> ScreenRectOf(const RectTransform& rect);
std::optional<Rect> ScreenRectOf(Scene& scene, std::string_view path);

}  // namespace vk::engine
