#pragma once
// MainmenuObj: the main menu; its play button starts the game scene.

#include "platform/engine/component.h"

class MainmenuObj : public tf::Behaviour {
 public:
  void Start() override;
  /// Starts loading "Gameplay" asynchronously. Main thread.
  void PlayBtn_Click();
};
