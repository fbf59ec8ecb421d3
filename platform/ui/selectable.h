#pragma once
// Selectable: the base of pressable UI controls. It tints its target graphic for the normal,
// pressed and disabled looks and ignores the pointer while not interactable.
// The look changes only with the control's state (waking, enabling, disabling, a press, its
// release, SetInteractable), so an idle control costs nothing per frame. Change `interactable`
// through SetInteractable; after changing a colour or the target graphic directly, ApplyLook.

#include "platform/engine/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace tf {

class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  /// The graphic that shows the state; the object's own graphic when not given.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;

  /// True between a press on it and the release, while interactable.
  bool IsPressed() const { return pressed_; }
  /// Sets interactable and updates the look at once.
  void SetInteractable(bool value);
  /// Tints the target graphic for the current state.
  void ApplyLook();

 protected:
  bool pressed_ = false;
};

}  // namespace tf
