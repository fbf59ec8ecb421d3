#pragma once
// MilkBowl: the bowl of the two-task milk level. Each squeeze of the udder reveals the next
// drops of milk, from the end of the list; the squeeze after the bowl is full shows the step's
// win tick and a Next button, which brings on the level's second task.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class GameObject;
}

class MilkBowl : public tf::Behaviour {
 public:
  /// Hidden milk drops, revealed from the end; shown ones leave the list.
  std::vector<tf::Ref<tf::GameObject>> MilkInBowl;
  /// Drops at indices from `count` up are revealed; each squeeze lowers it by 20.
  int count = 200;
  /// The bowl can still finish its step.
  bool Onetime = true;
  /// The first task's hint, shown when the bowl is first enabled.
  tf::Ref<tf::GameObject> MilkHint;
  /// The second task's hint, hidden until then.
  tf::Ref<tf::GameObject> NoseHint;
  /// The button that moves on to the second task.
  tf::Ref<tf::GameObject> NextBtn;

  void OnEnable() override;

  /// One squeeze of the udder. Main thread.
  void MilkAct();
  /// The Next button of the milk step: hides the tick, gives the drag handle back and types the
  /// second task's instruction. Main thread.
  void NextBtnFunc();

 private:
  tf::Sequence ShowStepComplete();
  bool enabledOnce_ = false;
};
