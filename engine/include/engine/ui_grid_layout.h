#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui_graphic.h"

namespace vk::engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its object in a grid of cells: each child is anchored
// at the top-left, sized to cellSize and moved to its cell. startAxis says which way
// the next child goes (along a row or down a column); startCorner where the first
// sits. Layout runs in LateUpdate and before every draw list is built, so what is
// drawn and tapped always matches the current children.
//
// Template properties: cellSize, spacing ([x, y]), padding ({left,right,top,bottom}),
// startCorner ("UpperLeft" | ...), startAxis ("Horizontal" | "Vertical"), constraint
// ("Flexible" | "FixedColumnCount" | "FixedRowCount"), constraintCount (int >= 1),
// childAlignment (a TextAnchor name; where the grid sits when smaller than the rect).
class GridLayoutGroup : public Component {
 public:
  const char* TypeName() const override { return "GridLayoutGroup"; }
  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Padding padding;
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void SetLayout();
  // Size the children need, padding included (for content that grows with them).
  Vec2 PreferredSize();

 protected:
  void LateUpdate() override { SetLayout(); }

 private:
  void GridShape(int count, int& columns, int& rows);
};

}  // namespace vk::engine
