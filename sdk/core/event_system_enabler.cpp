#include "sdk/core/event_system_enabler.h"

#include "platform/engine/type_registry.h"

namespace Monetization {

void EventSystemEnabler::OnEnable() {
  // The template's own event system may have become current a moment ago; it does not count.
  const bool none = tf::EventSystem::currentBesides(m_EventSystem.get()) == nullptr;
  if (m_InputModule) m_InputModule->SetEnabled(none);
  if (m_EventSystem) m_EventSystem->SetEnabled(none);
}

TF_REGISTER(EventSystemEnabler) {
  type.Base<tf::Behaviour>()
      .Field("m_EventSystem", &EventSystemEnabler::m_EventSystem)
      .Field("m_InputModule", &EventSystemEnabler::m_InputModule);
}

}  // namespace Monetization
