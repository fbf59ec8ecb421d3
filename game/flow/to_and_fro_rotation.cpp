/*
 * Starts an endless rocking tween on the object's own rotation, from Start or by the registered
 * operation.
 */
#include "game/flow/to_and_fro_rotation.h"

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"

void ToAndFroRotation::Start() { MoveAndRotate(); }

void ToAndFroRotation::MoveAndRotate() {
  // The target is the far end; Yoyo plays alternate passes backwards, so the prop returns without
  // a jump.
  tf::Tweens::LocalRotate(transform(), {0, 0, startVal}, movementDuration, tf::RotateMode::Shortest)
      .SetEase(tf::Ease::Linear)
      .SetLoops(-1, tf::LoopType::Yoyo);
}

TF_REGISTER(ToAndFroRotation) {
  type.Base<tf::Behaviour>()
      .Field("startVal", &ToAndFroRotation::startVal)
      .Field("movementDuration", &ToAndFroRotation::movementDuration)
      .Operation("MoveAndRotate", &ToAndFroRotation::MoveAndRotate);
}
