#pragma once
// TrimmerHeadShave: on the trimmer; every hair it touches is cut loose, and the twentieth wins.

#include "platform/engine/component.h"

class TrimmerHeadShave : public tf::Behaviour {
 public:
  int trimHairs = 0;

  void OnCollisionEnter2D(const tf::Collision2D& collision) override;
  /// The plain completion hand-off. Main thread.
  void CallLevelComplete();
};
