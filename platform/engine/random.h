#pragma once
// Seeded random numbers for game code: the same seed gives the same run.

#include <cstdint>

namespace tf {

/// A small deterministic generator (splitmix64) for parts that need a stream of their own, so
/// that their draws repeat for a seed and leave the game's Random stream untouched.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed = 0) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  std::uint64_t state_;
};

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
