#pragma once
// EventSystem: routes the pointer to the UI. Every frame, in the pointer phase and before the
// world sees the pointer, the press is tested against the UI: the topmost raycast-target
// graphic under it (later canvases over earlier, children over parents, masks respected) and
// the immediate-mode buttons drawn last frame. Handlers are found on the hit object or its
// parents: a press goes to the nearest PointerHandler, drags to the nearest one that drags.
// A press that lands on the UI is consumed: PressConsumedByUI() tells the input module.
//
// The pointer comes from the input module (Input: the window, scripted input and replays all
// feed it) unless another source is installed (tests). Processing runs whether or not an EventSystem component
// exists; the component gives scenes the `current` instance and the selected object.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/math.h"

namespace tf {

class GameObject;

/// The pointer as one frame sees it.
struct PointerSample {
  /// Logical screen pixels, origin bottom left (Screen coordinates).
  Vector2 position;
  bool down = false;
  /// Went down / up during this frame.
  bool pressed = false;
  bool released = false;
};

struct PointerEventData {
  /// Screen coordinates (origin bottom left).
  Vector2 position;
  Vector2 pressPosition;
  /// Movement since the last frame.
  Vector2 delta;
};

/// Mix-in for UI components that react to the pointer. Default implementations do nothing.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  /// Released over the object it was pressed on, without a drag in between.
  virtual void OnPointerClick(const PointerEventData&) {}
  /// True for handlers that take drags (scroll views, scroll bars).
  virtual bool HandlesDrag() const { return false; }
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

class EventSystem : public Behaviour {
 public:
  /// Screen pixels the pointer must travel before a press becomes a drag.
  float pixelDragThreshold = 10;

  void OnEnable() override;
  void OnDisable() override;
  ~EventSystem() override;

  /// The enabled EventSystem enabled most recently, or nullptr when the scene has none.
  static EventSystem* current();
  /// As current(), leaving `excluded` out: whether anything else would serve if it went.
  static EventSystem* currentBesides(const EventSystem* excluded);

  /// The object last pressed or selected by code; nullptr when none or destroyed.
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* object);

  /// Whether a UI graphic or immediate-mode button lies under `screen`. Main thread.
  static bool IsPointerOverUI(Vector2 screen);
  /// Whether the pointer (as of this frame) is over the UI.
  static bool IsPointerOverGameObject();
  /// True in the frame a press landed on the UI; the world should then ignore that press.
  static bool PressConsumedByUI();

  /// Replaces where the pointer comes from; null restores the input module. A source that
  /// `followsInput` gives the same sample for the same Input pointer (a filter over Input), so
  /// frames whose Input::pointerVersion() is unchanged and that route nothing do not ask it
  /// again. Main thread.
  static void SetPointerSource(std::function<PointerSample()> source, bool followsInput = false);
  /// The pointer sample of this frame.
  static const PointerSample& pointer();
  /// Takes this frame's sample and routes it (the UI module calls this in the pointer phase).
  static void Process();
  /// Whether Process has anything to route: the pointer moved on since it last routed, a press
  /// on a handler is under way, or the pointer source is not the input's. Main thread.
  static bool HasWork();
  /// Forgets presses, drags and selection (engine start-up).
  static void Reset();
};

}  // namespace tf
