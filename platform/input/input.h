#pragma once
// Input: one pointer (the mouse, or the first finger on a touch screen) and presses on colliders.
//
// Event sources (the window's SDL pump, a replayed script, tests) call Input::Feed; the events
// of a frame are applied in the platform-events phase, so button-down and button-up read true
// for exactly the frame they were applied in. A press and its release may fall in one frame.
//
// In the pointer phase each press finds the collider under the pointer (the main camera's
// screen-to-world at depth 0; triggers included): the nearest to the camera first (lowest world
// z), then the higher sorting order, then the newest. Its object's active, enabled behaviours
// get OnMouseDown; the press is remembered until its release, which sends OnMouseUp there, and
// OnMouseUpAsButton too when the release is over the same collider. A press that the UI test
// claims (pointer over UI) reaches no collider. Main thread only, except Feed.

#include <cstdint>
#include <functional>

#include "platform/engine/math.h"

namespace tf {

class EngineModule;

class Collider2D;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Move;
  /// Pixels of the logical screen, origin at the bottom left.
  Vector2 position;
  /// Finger id for touches; -1 for the mouse and scripts.
  long long finger = -1;
};

class Input {
 public:
  /// Pointer position in pixels of the logical screen (origin bottom left), z = 0.
  static Vector3 mousePosition();
  /// Button 0 (the pointer) held; other buttons always read false.
  static bool GetMouseButton(int button);
  /// Button 0 went down / up in this frame.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Mouse-wheel travel applied this frame, in notches (y > 0: away from the user, up the page).
  static Vector2 mouseScrollDelta();
  /// Fingers on the screen; the mouse button or a scripted press counts as one touch.
  static int touchCount();
  /// A number that changes whenever the pointer's position, its held state or this frame's
  /// down/up flags may have changed, and only then: equal numbers, the same pointer. Main thread.
  static std::uint64_t pointerVersion();
  /// Wakes `module` in the frame whenever pointerVersion moves on, before the pointer phase, so
  /// a module that only follows the pointer may sleep while it holds still. From the module's
  /// constructor (static initialisation).
  static void WakeOnPointerChange(EngineModule& module);

  /// Queues a pointer event for the next platform-events phase. Any thread.
  static void Feed(const PointerEvent& event);
  /// Queues wheel travel (notches) for the next platform-events phase. Any thread.
  static void FeedScroll(Vector2 notches);
  /// Tells the input module, which sleeps while it has nothing to apply, of work that does not
  /// come through Feed (a script to play from the next frame). Any thread.
  static void WakeModule();
  /// Sets the test that claims presses over UI (nullptr: nothing is UI).
  static void SetPointerOverUiTest(std::function<bool(Vector2 screen)> test);
  /// Sets how a collider's sorting order is found (nullptr: every collider is 0).
  static void SetSortingOrderProvider(std::function<int(const Collider2D&)> provider);
  /// Called with every event as it is applied (the recorder); nullptr to stop. Main thread.
  static void SetAppliedEventObserver(std::function<void(const PointerEvent&)> observer);
  /// The collider that would receive a press at `screen` now, or nullptr.
  static Collider2D* ColliderUnderPointer(Vector2 screen);
  /// The collider pressed and not yet released, or nullptr.
  static Collider2D* pressedCollider();

  /// Clears every pointer state and queued event (the engine does this at start-up).
  static void Reset();
};

}  // namespace tf
