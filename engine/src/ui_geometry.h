#pragma once
#include "engine/math.h"

namespace vk::engine {

class RectTransform;
class Canvas;
class SceneObject;

// Where a RectTransform's local space lies on screen: world = origin + scale * local,
// in pixels with y upward from the bottom of the screen.
struct UiFrame {
  Vec2 origin{};
  Vec2 scale{1, 1};
  Rect local{};  // the rectangle relative to the pivot
};

// Every position the UI reports comes from these two, so layout, drawing and taps agree.
UiFrame RootCanvasFrame(const RectTransform* rect, const Canvas& canvas, Vec2 screen);
UiFrame ChildFrame(const RectTransform& rect, const UiFrame& parent);
UiFrame FrameOf(const RectTransform& rect, Vec2 screen);
// The nearest ancestor that has a RectTransform.
const RectTransform* ParentRectOf(const SceneObject& object);

// Pixels, y up -> pixels, y down, with a non-negative size.
Rect ToScreenRect(const UiFrame& frame, float screenHeight);

}  // namespace vk::engine
