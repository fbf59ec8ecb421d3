#pragma once
// EventSystemEnabler: lets a UI template bring its own event system for scenes that have none.
// Whenever it becomes active it switches its event system and input module on exactly when no
// other event system is current.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/event_system.h"

namespace Monetization {

class EventSystemEnabler : public tf::Behaviour {
 public:
  tf::Ref<tf::EventSystem> m_EventSystem;
  tf::Ref<tf::Behaviour> m_InputModule;

  void OnEnable() override;
};

}  // namespace Monetization
