/*
 * Derives one of three tints from interactable and pressed_ and writes it to the target graphic.
 * The state handlers change the flags first and then call ApplyLook, the one place where the tint
 * is chosen.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"

namespace tf {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
  ApplyLook();
}

void Selectable::OnEnable() { ApplyLook(); }

void Selectable::OnDisable() {
  // Otherwise a control disabled in mid-press could come back still looking pressed.
  pressed_ = false;
  ApplyLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  pressed_ = true;
  ApplyLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyLook();
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  if (!value) pressed_ = false;
  ApplyLook();
}

void Selectable::ApplyLook() {
  // Disabled wins over pressed; without a target graphic only the flags change.
  if (Graphic* g = targetGraphic.get()) g->stateTint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

TF_REGISTER(Selectable) {
  type.Base<Behaviour>()
      .Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

}  // namespace tf
