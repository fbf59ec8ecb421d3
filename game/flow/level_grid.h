#pragma once
// LevelGrid: lays the level buttons out in rows under the top of its object (the scroll list's
// content), left to right and top to bottom in sibling order, centred across the width, and
// makes the content as tall as its rows so that the list scrolls exactly to the last one.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class LevelGrid : public tf::Behaviour {
 public:
  int columns = 3;
  /// Size of one button, canvas units.
  tf::Vector2 cellSize{300, 400};
  /// Gaps between columns and between rows, canvas units.
  tf::Vector2 spacing{40, 40};
  /// Space above the first row and below the last, canvas units.
  float padding = 40;

  void Start() override { Arrange(); }
  /// Places every active child and sets the content's height. Main thread.
  void Arrange();
};
