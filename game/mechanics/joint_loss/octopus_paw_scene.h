#pragma once
// OctopusPawScene: counts the paws pulled out (the level wires each paw's loss to
// checkIfLevelIsDone) and wins the level when all of them are out.

#include <cstdint>

#include "platform/engine/component.h"

class OctopusPawScene : public tf::Behaviour {
 public:
  /// Paws to pull out.
  std::int32_t totalPaw = 0;
  std::int32_t currenOutPaw = 0;

  /// Counts one paw; from totalPaw on, hands the level off (again for each later paw). Does
  /// nothing while the behaviour is disabled. Main thread.
  void checkIfLevelIsDone();
  /// The completion hand-off. Main thread.
  void CallLevelComplete();
};
