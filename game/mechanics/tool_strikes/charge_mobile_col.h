#pragma once
// ChargeMobileCol: the phone's socket. When the charger plug arrives it snaps into the socket,
// comes off its cable's hinge and stays put; a second later the socket re-arms and counts one on
// the level counter.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class NailHitLevel;

namespace tf {
class AudioSource;
}

class ChargeMobileCol : public tf::Behaviour {
 public:
  /// Armed: the next plug that arrives is taken.
  bool onetime = true;
  tf::Ref<NailHitLevel> nailHitLevel;
  tf::Ref<tf::AudioSource> cutSound;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// Re-arms the socket and counts one on nailHitLevel (scheduled 1 s after the plug arrives).
  /// Main thread.
  void MoveObject();
};
