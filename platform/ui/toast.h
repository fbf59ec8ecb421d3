#pragma once
// Toast: the phone's short on-screen message, a rounded dark pill near the bottom of the screen,
// its text wrapped onto as many lines as it needs, as a phone's toast does.
// Messages queue: each shows for 2 s (short) or 3.5 s (long) of unscaled time, then the next
// one shows. The clock is the engine's, so headless runs advance it frame by frame.

#include <cstddef>
#include <string>
#include <vector>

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
  /// The lines `text` is drawn in on this screen: broken between words, and inside a word too
  /// long for one line (an address), so that every line fits the pill. The text unbroken when
  /// no font is open. Main thread.
  static std::vector<std::string> Lines(const std::string& text);
  /// Widest a line of text may be on this screen, in pixels.
  static float MaxLineWidth();
};

}  // namespace tf
