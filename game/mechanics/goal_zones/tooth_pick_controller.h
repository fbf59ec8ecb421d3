#pragma once
// ToothPickController: the plate. The pick arriving drops what it carries; eight gems win.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class ToothPick;

class ToothPickController : public tf::Behaviour {
 public:
  tf::Ref<::ToothPick> ToothPick;
  bool onetime = false;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// The plain completion hand-off. Main thread.
  void CallLevelComplete();
};
