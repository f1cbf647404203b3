#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace vk::engine {

// The rectangle of a UI object, placed relative to its parent's rectangle. Units are
// canvas units (screen pixels divided by the canvas scale factor), with y growing
// upward as authored layouts expect: a positive anchoredPosition.y moves up.
//
// The anchors are fractions of the parent rectangle; when both anchors meet, sizeDelta
// is the size, otherwise the size stretches with the parent by sizeDelta more.
// anchoredPosition places the pivot relative to the anchors' reference point. The
// transform's local scale (x, y) scales the rectangle and its children about the pivot,
// so scale tweens work on controls; its local position is not used by UI layout.
//
// Template properties: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
// ([x, y] or {"x":..,"y":..}), and offsetMin / offsetMax applied after them.
class RectTransform : public Component {
 public:
  const char* TypeName() const override { return "RectTransform"; }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // Lower-left and upper-right corners relative to their anchors.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  // Move one corner and keep the other where it is.
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  // Fill the parent: anchors (0,0)-(1,1), zero offsets.
  void Stretch();
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // The rectangle in its own units, relative to the pivot (x, y are the lower-left
  // corner). Depends on the parents, so it is computed each time.
  Rect GetRect() const;
  // Size of GetRect().
  Vec2 Size() const;
  // The rectangle on screen in pixels, top-left origin, y downward.
  Rect GetScreenRect() const;
  // Pixels per canvas unit at this object (canvas scale times the local scales above).
  Vec2 PixelScale() const;
  // Converts a screen point (pixels, y down) into this rectangle's local units
  // (relative to the pivot, y up), as a drag handler needs.
  Vec2 ScreenToLocalPoint(Vec2 screenPoint) const;
};

}  // namespace vk::engine
