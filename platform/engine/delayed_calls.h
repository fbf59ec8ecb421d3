#pragma once
// Delayed calls of registered operations (Behaviour::Invoke and friends). Engine-internal.

#include <cstddef>
#include <limits>
#include <string_view>

#include "platform/engine/time.h"

namespace tf {

class Behaviour;

class DelayedCalls {
 public:
  /// Runs the calls that are due, in the order they fell due; run once per frame. A frame
  /// before the first call falls due costs one comparison.
  static void Tick() {
    if (Time::time() + 1e-9 >= earliestDue_) RunDue();
  }
  static size_t PendingCount();
  static void Reset();

 private:
  friend class Behaviour;
  static void RunDue();
  // No call falls due before this game time. Cancelled calls may keep it early, which only
  // makes a frame look at the list for nothing.
  static inline double earliestDue_ = std::numeric_limits<double>::infinity();
};

}  // namespace tf
