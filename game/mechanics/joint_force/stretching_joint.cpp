/*
 * Keeps a single flag, isStretched, between a pull and its release. Stretch plays clip 0 and sets
 * the flag, so a pull that lasts many frames starts the clip once. releasePlant plays clip 1 but
 * leaves the flag set; the delayed MakeStretchFalse clears it.
 */
#include "game/mechanics/joint_force/stretching_joint.h"

#include "platform/engine/type_registry.h"
#include "platform/render/animation.h"

TF_REGISTER(StretchingJoint) {
  type.Base<JointForceReader>()
      .Field("breakThreshold", &StretchingJoint::breakThreshold)
      .Field("downwardThreshold", &StretchingJoint::downwardThreshold)
      .Field("stretchAnimation", &StretchingJoint::stretchAnimation)
      .Field("nameOfAnimations", &StretchingJoint::nameOfAnimations)
      .Field("isStretched", &StretchingJoint::isStretched)
      .Operation("releasePlant", &StretchingJoint::releasePlant)
      .Operation("MakeStretchFalse", &StretchingJoint::MakeStretchFalse)
      .Check([](const StretchingJoint& s) {
        return JointForceReader::ClipsProblem(s.stretchAnimation, "stretchAnimation", s.nameOfAnimations);
      });
}

namespace {
constexpr float RelaxSeconds = 0.2f;
}

void StretchingJoint::Stretch() {
  if (isStretched) return;
  PlayClipEntry(stretchAnimation.get(), nameOfAnimations, 0);
  isStretched = true;
}

void StretchingJoint::releasePlant() {
  // Snapping back from a stretch that never happened would jump the art to its stretched pose.
  if (!isStretched) return;
  PlayClipEntry(stretchAnimation.get(), nameOfAnimations, 1);
  // Clearing the flag here at once would let a pull that is still held start the stretch clip over
  // the snap back; the 0.2 s keeps Stretch returning early meanwhile.
  Invoke("MakeStretchFalse", RelaxSeconds);
}

void StretchingJoint::MakeStretchFalse() { isStretched = false; }
