#include "game/mechanics/joint_force/plant_streching.h"

#include "platform/engine/type_registry.h"

TF_REGISTER(PlantStreching) {
  type.Base<StretchingJoint>().Operation("StretchPlant", &PlantStreching::StretchPlant);
}

void PlantStreching::Update() {
  if (!ReadForce()) return;
  LogForce();
  // An upward pull, the opposite sense of the baby's.
  if (reactionForce.y > downwardThreshold && ForceLength() > breakThreshold) StretchPlant();
}
