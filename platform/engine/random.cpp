#include "platform/engine/random.h"

namespace tf {
namespace {
// Identical on every platform, which std's distributions are not.
SplitMix64 stream(12345);
std::uint64_t Next() { return stream.Next(); }
}  // namespace

void Random::InitState(std::uint64_t seed) { stream = SplitMix64(seed); }

float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return min + static_cast<int>(Next() % static_cast<std::uint64_t>(max - min));
}

}  // namespace tf
