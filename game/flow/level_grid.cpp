/*
 * Arrange walks the children once, gives each active one the next free cell, and sizes the content
 * from the number placed.
 */
#include "game/flow/level_grid.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/rect_transform.h"

void LevelGrid::Arrange() {
  const int perRow = std::max(1, columns);
  int placed = 0;
  for (int i = 0; i < transform().childCount(); ++i) {
    tf::GameObject& child = transform().GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    const int row = placed / perRow, column = placed % perRow;
    tf::RectTransform& rect = tf::RectTransform::Of(child);
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = cellSize;
    // With the default sizes, columns 0, 1 and 2 land at x = -340, 0 and 340, and row 0 is centred
    // at y = -(40 + 200) = -240.
    rect.anchoredPosition = {(column - (perRow - 1) * 0.5f) * (cellSize.x + spacing.x),
                             -(padding + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f)};
    ++placed;
  }
  // Rounds up: 4 buttons in 3 columns need 2 rows, a height of 80 + 800 + 40 = 920. With none
  // placed, max keeps the gap count at 0.
  const int rows = (placed + perRow - 1) / perRow;
  tf::RectTransform& content = tf::RectTransform::Of(gameObject());
  content.sizeDelta.y = 2 * padding + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

TF_REGISTER(LevelGrid) {
  type.Base<tf::Behaviour>()
      .Field("columns", &LevelGrid::columns)
      .Field("cellSize", &LevelGrid::cellSize)
      .Field("spacing", &LevelGrid::spacing)
      .Field("padding", &LevelGrid::padding);
}
