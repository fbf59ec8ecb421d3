#pragma once
// Translation of SDL mouse and touch events into pointer events, for the window's event pump.

union SDL_Event;

namespace tf {

/// Feeds a left-button mouse event, mouse motion or touch event to Input and returns true;
/// returns false for every other event. `width` x `height` is the size of the space that mouse
/// coordinates are in (the window, or the renderer's logical size when SDL scales events to it);
/// touches arrive normalised. Mouse events that SDL synthesises from touches are skipped, so a
/// finger is not seen twice. Main thread.
bool FeedSdlEvent(const SDL_Event& event, int width, int height);

}  // namespace tf
