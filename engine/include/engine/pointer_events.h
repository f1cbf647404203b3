#pragma once
#include "engine/math.h"

namespace vk::engine {

class SceneObject;

// What a pointer handler learns about the finger. Positions are screen pixels, y down.
struct PointerEventData {
  int fingerId = 0;
  Vec2 position{};
  Vec2 pressPosition{};
  Vec2 delta{};               // since the previous event of this finger
  SceneObject* hitObject = nullptr;  // the ray-cast target under the finger now
  bool dragging = false;
};

// Mixins for components: the input system looks for the first object, from the one
// hit upward through its parents, that carries an enabled component with the mixin.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
// Pressed and released over the same handler.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
// A finger that moved past the drag threshold while pressed.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData& data) = 0;
  virtual void OnEndDrag(const PointerEventData&) {}
};
// The pressed finger entering and leaving the handler's objects.
class PointerEnterExitHandler {
 public:
  virtual ~PointerEnterExitHandler() = default;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
};

}  // namespace vk::engine
