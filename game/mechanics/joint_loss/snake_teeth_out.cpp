/*
 * Counts teeth through TeethOut and, from the second on, starts a sequence that bleeds and then
 * completes the level. CallLevelComplete is also an operation, so level data can reach the
 * hand-off without the count.
 */
#include "game/mechanics/joint_loss/snake_teeth_out.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/joint_loss/blood_flow.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(SnakeTeethOut) {
  type.Base<tf::Behaviour>()
      .Field("allBloodParticles", &SnakeTeethOut::allBloodParticles)
      .Field("Blood", &SnakeTeethOut::Blood)
      .Field("teethOut", &SnakeTeethOut::teethOut)
      .Field("bloodOutSound", &SnakeTeethOut::bloodOutSound)
      .Operation("TeethOut", &SnakeTeethOut::TeethOut)
      .Operation("CallLevelComplete", &SnakeTeethOut::CallLevelComplete);
}

namespace {
constexpr int TeethToPull = 2;
}

void SnakeTeethOut::TeethOut() {
  // A switched-off counter ignores what level data wires to it, so it holds the win back.
  if (!enabled()) return;
  ++teethOut;
  HapticPulse::IfEnabled(&gameObject());
  // The count is already raised here: the first tooth gives 1 and only the pulse, the second gives
  // 2 and starts the bleeding.
  if (teethOut >= TeethToPull) StartSequence(BleedThenWin());
}

void SnakeTeethOut::CallLevelComplete() { Mechanics::CompleteLevel(*this); }

tf::Sequence SnakeTeethOut::BleedThenWin() {
  // Awaiting the whole flow holds the win back until the last drop: about 0.5 s with 10 drops.
  co_await Mechanics::FlowBlood(Blood, bloodOutSound, allBloodParticles);
  CallLevelComplete();
}
