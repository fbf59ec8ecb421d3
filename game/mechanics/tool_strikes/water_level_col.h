#pragma once
// WaterLevelCol: the mouth that the pipe's end must reach. When it arrives the pipe's last link
// snaps onto the mouth and water runs: shown after 0.5 s, counted on the level counter after
// 1 s, its sound stopped after 4 s. It acts once.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class NailHitLevel;

namespace tf {
class AudioSource;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class Transform;
}  // namespace tf

class WaterLevelCol : public tf::Behaviour {
 public:
  /// Armed until the pipe arrives; never re-armed.
  bool onetime = true;
  tf::Ref<NailHitLevel> nailHitLevel;
  tf::Ref<tf::AudioSource> waterSound;
  tf::Ref<tf::GameObject> waterObject;
  /// The mouth's body, which the pipe's last link is hinged to on arrival.
  tf::Ref<tf::Rigidbody2D> mouthBody;
  /// The hinge on the pipe's last link.
  tf::Ref<tf::HingeJoint2D> pipeLastPoint;
  /// Where the last link sits once connected.
  tf::Ref<tf::Transform> pipeLastPos;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// Shows the running water (scheduled 0.5 s after the pipe arrives). Main thread.
  void MoveObject();
  /// Counts one on nailHitLevel (scheduled 1 s after the pipe arrives). Main thread.
  void makeLevelComplete();
  /// Stops the water sound (scheduled 4 s after the pipe arrives). Main thread.
  void stopSound();
};
