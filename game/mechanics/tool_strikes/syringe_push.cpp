/*
 * Answers a press with two things that run side by side, a tween of the plunger and the Inject
 * sequence that shows the fluid and completes the level.
 */
#include "game/mechanics/tool_strikes/syringe_push.h"

#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"

TF_REGISTER(SyringePush) {
  type.Base<tf::Behaviour>()
      .Field("_Fluid", &SyringePush::_Fluid)
      .Field("CircleHint", &SyringePush::CircleHint);
}

namespace {
// The plunger's local height when pushed all the way in.
constexpr float PushedIn = 1.74f;
}  // namespace

void SyringePush::OnMouseDown() {
  tf::Tweens::LocalMoveY(transform(), PushedIn, 0.6f);
  StartSequence(Inject());
}

tf::Sequence SyringePush::Inject() {
  if (CircleHint) CircleHint->SetActive(false);
  // The fluid shows at 0.4 s, while the 0.6 s tween is still moving; the level completes at 0.8 s,
  // after it ends.
  co_await tf::WaitSeconds(0.4f);
  if (_Fluid) _Fluid->SetActive(true);
  co_await tf::WaitSeconds(0.4f);
  Mechanics::CompleteLevel(*this);
}
