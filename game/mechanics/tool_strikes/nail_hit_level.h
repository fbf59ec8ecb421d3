#pragma once
// NailHitLevel: the level counter of nails, the Halloween target, the phone and the pipe. Each
// finished target calls NailHit(); the call that reaches totalHit wins the level a second later.
// It also plays the strike sounds of the level in order, one clip per strike.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioClip;
class AudioSource;
}  // namespace tf

class NailHitLevel : public tf::Behaviour {
 public:
  /// NailHit() calls that win the level.
  int totalHit = 0;
  int currentHit = 0;
  tf::Ref<tf::AudioSource> hitSound;
  /// One clip per strike, in order; strikes past the last clip replay the last one.
  std::vector<tf::AudioClip*> hitSounds;
  int hitCounter = 0;

  /// Counts one finished target; from totalHit on, schedules levelComplete after 1 s. Nothing
  /// while the counter is switched off. Main thread.
  void NailHit();
  /// Plays the next strike clip once on hitSound; nothing without a source or clips. Main thread.
  void playHitSound();
  /// The completion hand-off (scheduled by NailHit). Main thread.
  void levelComplete();
};
