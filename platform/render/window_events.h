#pragma once
// The window's event pump and the pointer as the window sees it.
//
// Each frame's platform-events phase drains SDL's queue: a quit or the Escape key asks the
// application to quit,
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

/// Asks for a PNG of frame `frame` (Time::frameCount()) at `file`, written at the end of that
/// frame's render (or of the next render, for a frame already past). With a window or another
/// open target the shot is read from it; with nothing open, the offscreen target is opened for
/// the due frame's render only and closed again, so a headless run needs only this call and pays
/// for drawing on that one frame. False when the offscreen target cannot be opened. Main thread.
bool RequestScreenshot(const std::string& file, int frame);

/// Logs one error line for every requested screenshot that was not written (its frame had not
/// come by now, the run's end, or its file could not be written), then forgets every request.
/// True when each one was written. Main thread.
bool ReportUnwrittenScreenshots();

}  // namespace tf
