#include "platform/ui/button.h"

#include "platform/engine/debug.h"
#include "platform/engine/type_registry.h"

namespace tf {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return;
  // A press from code selects the button as a pointer press does, so listeners that ask the
  // event system what was pressed see the same answer either way.
  EventSystem::SetSelectedGameObject(&gameObject());
  onClick.Invoke();
  // Copy: a listener may remove listeners or destroy the button's screen.
  auto listeners = listeners_;
  for (auto& l : listeners) {
    try {
      l();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
}

TF_REGISTER(Button) { type.Base<Selectable>().Field("onClick", &Button::onClick).Operation("Press", &Button::Press); }

}  // namespace tf
