#pragma once
// JointForceReader: what every joint-force mechanic shares. Each frame it reads the reaction
// force of the watched hinge, as the physics layer reports it (a pull down on the hinged body
// reads negative y), and the mechanic compares it with thresholds of its own.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "sdk/core/number_text.h"

namespace tf {
class Animation;
class HingeJoint2D;
}  // namespace tf

class JointForceReader : public tf::Behaviour {
 public:
  /// Clips a mechanic plays: [0] going, [1] coming back.
  static constexpr size_t ClipsPlayed = 2;
  /// What keeps a mechanic from playing its clips, naming the field: no `player` (content field
  /// `playerField`) or fewer than ClipsPlayed names in "nameOfAnimations"; "" when both are there.
  static std::string ClipsProblem(const tf::Ref<tf::Animation>& player, const char* playerField,
                                  const std::vector<std::string>& names);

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
  void LogForce();
  /// Plays the clip named by `names[entry]` on `player`; a missing player or entry (a mechanic
  /// built by code) plays nothing.
  static void PlayClipEntry(tf::Animation* player, const std::vector<std::string>& names, size_t entry);

 private:
  // A joint at rest reads the same force frame after frame.
  Monetization::RepeatedNumberText loggedY_, loggedLength_;
};
