#include "platform/engine/random.h"

namespace tf {
namespace {
// splitmix64: small, fast and identical on every platform (std distributions are not).
std::uint64_t state = 12345;
std::uint64_t Next() {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(std::uint64_t seed) { state = seed; }

float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return min + static_cast<int>(Next() % static_cast<std::uint64_t>(max - min));
}

}  // namespace tf
