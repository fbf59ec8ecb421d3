#pragma once
// LockedLevelNotice: on the locked look of a level button. A tap on a locked level says why
// nothing opens, instead of leaving the player to wonder; the button itself stays disabled.

#include "platform/engine/component.h"
#include "platform/ui/event_system.h"

class LockedLevelNotice : public tf::Behaviour, public tf::PointerHandler {
 public:
  /// Shows a short toast naming the level, unless it is already on screen.
  void OnPointerClick(const tf::PointerEventData&) override;
};
