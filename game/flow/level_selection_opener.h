#pragma once
// LevelSelectionOpener: a button that opens the level-selection screen, whose back button then
// returns to the scene it was opened from. It hides itself until the player has reached
// `fromLevel` ("VisibleLevels"), since the early levels have nothing to choose from.

#include <cstdint>

#include "platform/engine/component.h"

class LevelSelectionOpener : public tf::Behaviour {
 public:
  /// The progress from which the button shows.
  std::int32_t fromLevel = 3;

  void Start() override;
  /// Loads the selection screen. Main thread.
  void Open();
};
