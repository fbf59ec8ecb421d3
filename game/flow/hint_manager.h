#pragma once
// HintManager: a hand that traces the level's solution path, pass after pass, without end.

#include <vector>

#include "platform/engine/component.h"

namespace tf {
class Transform;
}

class HintManager : public tf::Behaviour {
 public:
  tf::Ref<tf::Transform> Hand;
  std::vector<tf::Ref<tf::Transform>> points;
  /// Seconds of one pass.
  float Timer = 0.2f;
  tf::Ref<tf::Transform> startpos;

  void Start() override;
  /// Enables the hand's own sprite renderer, if it has one; the first pass ends with it.
  void ShowHand();

 private:
  void PlayPasses();
};
