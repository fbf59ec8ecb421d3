#pragma once
// JointForceReader: what every joint-force mechanic shares. Each frame it reads the reaction
// force of the watched hinge, as the physics layer reports it (a pull down on the hinged body
// reads negative y), and the mechanic compares it with thresholds of its own.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace tf {
class Animation;
class HingeJoint2D;
}  // namespace tf

class JointForceReader : public tf::Behaviour {
 public:
  /// The watched hinge; once it is gone the mechanic does nothing.
  tf::Ref<tf::HingeJoint2D> joint;
  /// Newtons: the force read in the latest frame in which the joint existed.
  tf::Vector2 reactionForce;

 protected:
  JointForceReader() = default;

  /// Copies the joint's reaction force into reactionForce; false when the joint no longer exists.
  bool ReadForce();
  /// |reactionForce|, newtons.
  float ForceLength() const { return reactionForce.Magnitude(); }
  /// Writes "<F.y> y value <|F|> force value of <object name>" to the console.
  void LogForce() const;
  /// Plays the clip named by `names[entry]` on `player`; a missing player or entry plays nothing
  /// and logs one error per mechanic, naming its object and `field`.
  void PlayClipEntry(tf::Animation* player, const std::vector<std::string>& names, size_t entry,
                     const char* field);

 private:
  bool reportedMissingClip_ = false;
};
