#pragma once
// LevelSelection: the level-selection screen's choice, read by the game scene. The choice is
// process-wide because the game scene reads it after the selection screen is gone.

#include <cstdint>

class LevelSelection {
 public:
  /// The last chosen level, 0-based. Main thread.
  static inline std::int32_t gameNumber = 0;
};
