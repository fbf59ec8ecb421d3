#include "game/mechanics/hair_lines/bones_helper.h"

#include <string>

#include "game/mechanics/hair_lines/hair_line_points.h"
#include "platform/engine/debug.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

// No operation is registered: linking is for authoring, and play must never re-link a chain.
TF_REGISTER(BonesHelper) {
  type.Base<tf::Behaviour>().Field("allbodies", &BonesHelper::allbodies).Field("alljoints", &BonesHelper::alljoints);
}

bool BonesHelper::EnoughJoints() const {
  if (allbodies.empty() || alljoints.size() + 1 >= allbodies.size()) return true;
  tf::Debug::LogError(HairLines::PathOf(*this) + ": BonesHelper.alljoints has " + std::to_string(alljoints.size()) +
                      " joints for " + std::to_string(allbodies.size()) + " bodies; it needs at least " +
                      std::to_string(allbodies.size() - 1));
  return false;
}

void BonesHelper::Awake() { EnoughJoints(); }

void BonesHelper::AssignJoints() {
  EnoughJoints();
  for (size_t i = 0; i + 1 < allbodies.size() && i < alljoints.size(); ++i)
    if (alljoints[i]) alljoints[i]->SetConnectedBody(allbodies[i + 1].get());
}
