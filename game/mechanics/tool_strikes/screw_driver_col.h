#pragma once
// ScrewDriverCol: a screw that the screwdriver's tip turns out. When the tip arrives the screw
// plays its turning clip; a second later it drops out and counts on the level counter.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class FreeScrewCatLevel;

namespace tf {
class AudioSource;
}

class ScrewDriverCol : public tf::Behaviour {
 public:
  /// Armed until the tip arrives; never re-armed.
  bool onetime = true;
  tf::Ref<FreeScrewCatLevel> screwFreeLevel;
  tf::Ref<tf::AudioSource> cutSound;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// Drops the screw (collider gone, body dynamic) and counts one on screwFreeLevel (scheduled
  /// 1 s after the tip arrives). Main thread.
  void screwFall();
};
