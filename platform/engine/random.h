#pragma once
// Seeded random numbers for game code: the same seed gives the same run.

#include <cstdint>

namespace tf {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  /// Uniform in [min, max].
  static float Range(float min, float max);
  /// Uniform in [min, max) for whole numbers; min when max <= min.
  static int Range(int min, int max);
  /// Uniform in [0, 1].
  static float value();
};

}  // namespace tf
