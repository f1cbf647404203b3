/*
 * Arranges the active children of an object in a grid of equal cells. GridShape settles the number
 * of columns and rows, which PreferredSize turns into a total size and SetLayout into positions.
 * SetLayout overwrites the anchors, sizeDelta and anchoredPosition of each child it places, so
 * values set there by hand are lost on the next layout.
 */
#include "engine/ui_grid_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene_object.h"
#include "engine/ui_rect_transform.h"

namespace vk::engine {

namespace {
// Inactive and destroyed children are left out, so they leave no gap in the grid.
std::vector<RectTransform*> LaidOutChildren(const SceneObject& o) {
  std::vector<RectTransform*> out;
  for (SceneObject* child : o.Children())
    if (child->ActiveSelf() && !child->IsDestroyed())
      if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

// The anchor's value is read as three rows of three: value 5 gives 5 % 3 = 2, so 1.0 across, and 5
// / 3 = 1, so 0.5 down.
float AlignX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float AlignY(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
}  // namespace

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) {
  int fixed = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = fixed;
    // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    rows = std::max(1, (count + fixed - 1) / fixed);
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = fixed;
    columns = std::max(1, (count + fixed - 1) / fixed);
  } else {
    Vec2 size{};
    if (auto* rt = Owner().GetComponent<RectTransform>()) size = rt->Size();
    // n cells have only n - 1 gaps, so one gap is added to the space before dividing: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding error from
    // dropping a cell that just fits. Callers check that cell plus gap is positive, as it is the
    // divisor.
    auto fit = [](float space, float cell, float gap) {
      return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    if (startAxis == GridAxis::Horizontal) {
      columns = cellSize.x + spacing.x > 0 ? fit(size.x - padding.left - padding.right, cellSize.x, spacing.x) : 1;
      rows = std::max(1, (count + columns - 1) / columns);
    } else {
      rows = cellSize.y + spacing.y > 0 ? fit(size.y - padding.top - padding.bottom, cellSize.y, spacing.y) : 1;
      columns = std::max(1, (count + rows - 1) / rows);
    }
  }
  // Only as many cells along the filling axis as there are children.
  if (startAxis == GridAxis::Horizontal)
    columns = std::max(1, std::min(columns, count));
  else
    rows = std::max(1, std::min(rows, count));
}

Vec2 GridLayoutGroup::PreferredSize() {
  int n = static_cast<int>(LaidOutChildren(Owner()).size());
  if (n == 0) return {padding.left + padding.right, padding.top + padding.bottom};
  int columns = 1, rows = 1;
  GridShape(n, columns, rows);
  return {padding.left + padding.right + columns * cellSize.x + (columns - 1) * spacing.x,
          padding.top + padding.bottom + rows * cellSize.y + (rows - 1) * spacing.y};
}

void GridLayoutGroup::SetLayout() {
  auto* self = Owner().GetComponent<RectTransform>();
  auto children = LaidOutChildren(Owner());
  int n = static_cast<int>(children.size());
  if (!self || n == 0) return;
  int columns = 1, rows = 1;
  GridShape(n, columns, rows);
  Vec2 size = self->Size();
  float usedW = columns * cellSize.x + (columns - 1) * spacing.x;
  float usedH = rows * cellSize.y + (rows - 1) * spacing.y;
  // The alignment factor shares out the space left over: 400 wide with 320 used starts at 40 when
  // centred. If the grid is wider than its area, the remainder is negative and a centred grid
  // sticks out on both sides.
  float startX = padding.left + (size.x - padding.left - padding.right - usedW) * AlignX(childAlignment);
  float startY = padding.top + (size.y - padding.top - padding.bottom - usedH) * AlignY(childAlignment);
  bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // For i = 5, a horizontal fill with 3 columns gives column 2, row 1; a vertical fill with 3
    // rows gives column 1, row 2. Starting from the right or bottom then mirrors the index.
    int col = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
    int row = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
    if (fromRight) col = columns - 1 - col;
    if (fromBottom) row = rows - 1 - row;
    RectTransform* rt = children[i];
    // Both anchors sit at the parent's upper left corner, so sizeDelta is the full size and y runs
    // negative downwards. A cell of 100 by 100 at left 110, top 0 with a centred pivot gets the
    // position (160, -50).
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = cellSize;
    float left = startX + col * (cellSize.x + spacing.x);
    float top = startY + row * (cellSize.y + spacing.y);
    rt->anchoredPosition = {left + cellSize.x * rt->pivot.x, -top - cellSize.y * (1 - rt->pivot.y)};
  }
}

}  // namespace vk::engine
