#pragma once
// UiClick: the press sound of the screens' buttons. Clicks play on one source of the process
// that survives scene loads, so a button that leaves the scene (play, back, retry, a level pick)
// is heard whole instead of being cut off by the load it starts.

#include "platform/engine/component.h"

namespace tf {
class AudioClip;
class AudioSource;
}  // namespace tf

class UiClick : public tf::Behaviour {
 public:
  /// The click (content path, e.g. "sounds/click.wav"); none plays nothing.
  tf::AudioClip* clip = nullptr;
  /// 0..1, times the master volume.
  float volume = 0.6f;

  /// Plays `clip` once, over any click still sounding. Main thread.
  void Play();
  /// The surviving source clicks play on; null before the first click of this engine run.
  static tf::AudioSource* player();
};
