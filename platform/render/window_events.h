#pragma once
// The window's event pump and the pointer as the window sees it.
//
// Each frame's platform-events phase drains SDL's queue: a quit asks the application to quit,
// focus and minimise changes reach Application::NotifyFocus/NotifyPause, mouse and touch
// events go to the input module (FeedSdlEvent, in logical screen pixels), and every event is
// offered to one extra listener (game controllers, tools).

#include <functional>
#include <string>


union SDL_Event;

namespace tf {

class WindowEvents {
 public:
  /// Receives every SDL event the pump takes, before the window's own handling. One listener;
  /// installing another replaces it; null removes it. Main thread.
  static void SetEventListener(std::function<void(const SDL_Event&)> listener);
  /// Drains SDL's event queue (no-op without a window). Main thread.
  static void Pump();
};

/// Asks for a PNG of frame `frame` (Time::frameCount()) at `file`. Opens the offscreen target
/// when nothing is open, so a headless run needs only this call. False when the offscreen target
/// cannot be opened. Main thread.
bool RequestScreenshot(const std::string& file, int frame);

}  // namespace tf
