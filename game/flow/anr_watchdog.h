#pragma once
// AnrWatchdog: the desktop form of the app's not-responding watchdog plug-in ("ANRSucker"). Once
// started, a thread of its own checks twice a second whether the main loop has completed a frame,
// and logs one warning per stall when none has completed for `StallSeconds`.

#include <cstdint>
#include <functional>

class AnrWatchdog {
 public:
  static constexpr double StallSeconds = 5.0;
  /// Prepares the watchdog; harmless when repeated. Any thread.
  static void Create();
  /// Starts the watching thread (once; later calls do nothing). Any thread.
  static void Start();
  /// Stops and joins the thread. Any thread but the watchdog's.
  static void Stop();
  static bool IsRunning();
  /// Stalls reported since the process started.
  static std::int64_t StallsReported();
  /// Called by the engine at the end of every frame. Main thread.
  static void FrameCompleted();

  /// Measures stalls with `now` (seconds from any origin, called on the watchdog's thread)
  /// instead of the steady clock; an empty function puts the steady clock back. For tests.
  /// Any thread but the watchdog's.
  static void UseClock(std::function<double()> now);
  /// Wakes the watching thread for one check and returns once a check has run after the call;
  /// false (and no wait) when the thread is not running. For tests. Any thread but the watchdog's.
  static bool CheckNow();
};
