#pragma once
// The UI's turn in the frame (routing the pointer, sweeping the caption cache) sleeps while
// neither has anything to do; what gives it work outside a pointer change wakes it here.

namespace tf {

/// Wakes the UI module: a new pointer source, a reset of the routing, a caption cached. Any thread.
void WakeUIModule();

}  // namespace tf
