#pragma once
#include "engine/component.h"
#include "engine/pointer_events.h"
#include "engine/scene.h"

namespace Vaskel {

// A screen area that turns a 3D model by dragging across it: the model's node turns
// about its vertical axis by how far the finger moved since the last drag event, so a
// slow drag turns it slowly and a finger held still does not turn it.
class DragHero3D : public vk::engine::Component, public vk::engine::DragHandler {
 public:
  // Degrees per pixel dragged; a drag across a 1080-pixel screen turns it about 1.5 times.
  static constexpr float DegreesPerPixel = 0.5f;
  const char* TypeName() const override { return "DragHero3D"; }

  void SetComposeNode(vk::engine::SceneObject* node) { mComposeNode.Reset(node); }
  // The turn about the vertical axis, in degrees, for a drag from x `from` to x `to`.
  static float TurnDegrees(float from, float to) { return (from - to) * DegreesPerPixel; }

  void OnBeginDrag(const vk::engine::PointerEventData& data) override;
  void OnDrag(const vk::engine::PointerEventData& data) override;

 private:
  vk::engine::ObjectRef mComposeNode;
  vk::engine::Vec2 lastPosition_{};
};

}  // namespace Vaskel
