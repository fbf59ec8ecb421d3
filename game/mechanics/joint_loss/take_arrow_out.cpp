/*
 * Ends the level once the arrow is out: arrowIsOutFlowBlood switches off the joint objects and
 * starts a sequence that bleeds and then calls CallLevelComplete, which level data may also call
 * directly.
 */
#include "game/mechanics/joint_loss/take_arrow_out.h"

#include "game/mechanics/conventions.h"
#include "game/mechanics/joint_loss/blood_flow.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(TakeArrowOut) {
  type.Base<tf::Behaviour>()
      .Field("blood", &TakeArrowOut::blood)
      .Field("arrowJoints", &TakeArrowOut::arrowJoints)
      .Field("allBloodParticles", &TakeArrowOut::allBloodParticles)
      .Field("bloodOutSound", &TakeArrowOut::bloodOutSound)
      .Operation("arrowIsOutFlowBlood", &TakeArrowOut::arrowIsOutFlowBlood)
      .Operation("CallLevelComplete", &TakeArrowOut::CallLevelComplete);
}

void TakeArrowOut::arrowIsOutFlowBlood() {
  // A switched-off mechanic ignores what level data wires to it, so it holds the win back.
  if (!enabled()) return;
  // Whole objects are deactivated, not just their joints, and before the blood starts; unset
  // entries are skipped.
  for (const auto& joint : arrowJoints)
    if (joint) joint->SetActive(false);
  StartSequence(BleedThenWin());
}

void TakeArrowOut::CallLevelComplete() { Mechanics::CompleteLevel(*this); }

tf::Sequence TakeArrowOut::BleedThenWin() {
  // The hand-off waits for the last drop, about 0.3 s with 6 drops; an empty list adds no wait.
  co_await Mechanics::FlowBlood(blood, bloodOutSound, allBloodParticles);
  CallLevelComplete();
}
