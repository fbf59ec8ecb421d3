#pragma once
// Delayed calls of registered operations (Behaviour::Invoke and friends). Engine-internal.

#include <cstddef>
#include <string_view>

namespace tf {

class Behaviour;

class DelayedCalls {
 public:
  /// Runs the calls that are due, in the order they fell due; run once per frame.
  static void Tick();
  static size_t PendingCount();
  static void Reset();
};

}  // namespace tf
