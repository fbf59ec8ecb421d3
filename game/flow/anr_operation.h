#pragma once
// ANROperation: on every completed remote fetch, starts the not-responding watchdog plug-in
// unless the remote ANROperaton switch is off. Lives from the splash to the end of the app.

#include "platform/engine/component.h"

class ANROperation : public tf::Behaviour {
 public:
  void Start() override;
  /// Calls the plug-in's "create" then "start" when ANROperaton is true. Main thread.
  static void OnFetchComplete();
};
