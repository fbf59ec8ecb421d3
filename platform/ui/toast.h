#pragma once
// Toast: the phone's short on-screen message, a rounded dark pill near the bottom of the screen.
// Messages queue: each shows for 2 s (short) or 3.5 s (long) of unscaled time, then the next
// one shows. The clock is the engine's, so headless runs advance it frame by frame.

#include <cstddef>
#include <string>

namespace tf {

class Toast {
 public:
  static constexpr float ShortSeconds = 2.0f;
  static constexpr float LongSeconds = 3.5f;

  /// Queues a message; it shows once the ones before it are done. Any thread.
  static void Show(std::string text, bool longDuration = false);
  /// The message on screen now, or "" when none. Main thread.
  static std::string current();
  /// Messages waiting behind the current one.
  static std::size_t queued();
  /// Removes every message, the current one included.
  static void Clear();
  /// Advances the clock by this frame and draws the current message (the UI module's pass).
  static void RunPass();
};

}  // namespace tf
