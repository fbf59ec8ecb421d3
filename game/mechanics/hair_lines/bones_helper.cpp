/*
 * Links a list of bodies into a chain of hinges. TooFewJoints serves both as the content check and
 * as the test behind the error line of AssignJoints.
 */
#include "game/mechanics/hair_lines/bones_helper.h"

#include <string>

#include "game/mechanics/hair_lines/hair_line_points.h"
#include "platform/engine/debug.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

std::string TooFewJoints(const BonesHelper& b) {
  // Testing for an empty list first keeps the unsigned size() - 1 below from wrapping. Four bodies
  // with three joints pass, as 3 + 1 >= 4; with two joints the text asks for at least 3.
  if (b.allbodies.empty() || b.alljoints.size() + 1 >= b.allbodies.size()) return "";
  return "expected at least " + std::to_string(b.allbodies.size() - 1) + " entries in \"alljoints\", one fewer than " +
         "\"allbodies\", found " + std::to_string(b.alljoints.size());
}

}  // namespace

// No operation is registered: linking is for authoring, and play must never re-link a chain.
TF_REGISTER(BonesHelper) {
  type.Base<tf::Behaviour>()
      .Field("allbodies", &BonesHelper::allbodies)
      .Field("alljoints", &BonesHelper::alljoints)
      .Check(&TooFewJoints);
}

void BonesHelper::AssignJoints() {
  if (std::string problem = TooFewJoints(*this); !problem.empty())
    tf::Debug::LogError(HairLines::PathOf(*this) + "/BonesHelper: " + problem);
  // Written as i + 1 < size so that an empty body list gives no pass instead of a wrapped bound.
  for (size_t i = 0; i + 1 < allbodies.size() && i < alljoints.size(); ++i)
    if (alljoints[i]) alljoints[i]->SetConnectedBody(allbodies[i + 1].get());
}
