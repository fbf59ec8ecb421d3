#include "game/mechanics/joint_force/baby_stretching.h"

#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(BabyStretching) {
  type.Base<StretchingJoint>().Field("onCompleteEvent", &BabyStretching::onCompleteEvent);
}

void BabyStretching::Update() {
  if (!ReadForce()) return;
  LogForce();
  const bool pulledDown = reactionForce.y < downwardThreshold;
  // Both tests are strict, so a pull of exactly breakThreshold neither stretches nor tears.
  if (pulledDown && ForceLength() < breakThreshold) Stretch();
  if (pulledDown && ForceLength() > breakThreshold) {
    tf::Destroy(joint.get());
    onCompleteEvent.Invoke();
  }
}
