#include "game/flow/scale_up.h"

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"

void ScaleUp::OnEnable() {
  // A grow tween from an earlier activation may still be running; it would fight the restart.
  tf::Tweens::Kill(&transform());
  transform().SetLocalScale({0, 0, 0});
  StartSequence(PopIn());
}

tf::Sequence ScaleUp::PopIn() {
  co_await tf::WaitSeconds(3);
  tf::Tweens::Scale(transform(), sclae, 0.5f);
}

TF_REGISTER(ScaleUp) { type.Base<tf::Behaviour>().Field("sclae", &ScaleUp::sclae); }
