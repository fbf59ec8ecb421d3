#pragma once
// Animation: the clip player. It holds named clips (the default `clip` among them), plays one
// at a time by name, and applies it to its object every frame in the animation phase on game
// time. A clip that does not loop stops on its last frame; playAutomatically starts the
// default clip when the object is first shown.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/animation_clip.h"

namespace tf {

class Animation : public Behaviour {
 public:
  AnimationClip* clip = nullptr;
  std::vector<AnimationClip*> clips;
  bool playAutomatically = true;
  float speed = 1;

  ~Animation() override;
  void Awake() override;
  void OnEnable() override;

  /// Plays the default clip from its start; false when there is none.
  bool Play();
  /// Plays the clip named `name` (its resource name) from its start; false and a warning when
  /// this player has no such clip.
  bool Play(const std::string& name);
  /// Wired form: the named clip, or the default one for an empty name.
  void PlayByName(std::string name) { name.empty() ? Play() : Play(name); }
  /// Stops at the current pose.
  void Stop();
  /// Whether any clip, or the clip of that name, is playing.
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(const std::string& name) const;
  /// The clip playing (or last played), or null.
  const AnimationClip* current() const { return playing_ ? playing_ : last_; }
  /// Seconds into the current clip.
  float time() const { return time_; }
  /// Finds a clip of this player by name; null when absent.
  AnimationClip* GetClip(const std::string& name) const;

  /// Advances every playing player by `dt` (the render module's animation phase).
  static void TickAll(float dt);
  /// Whether any player has a clip under way. Main thread.
  static bool AnyPlaying();

 private:
  /// `stillListed` tells whether this player survived the clip events it fired.
  template <class StillListed>
  void Tick(float dt, const StillListed& stillListed);
  /// Every change of the clip under way goes through here, which keeps the count of playing
  /// players that lets TickAll skip the frames when none plays.
  void SetPlaying(AnimationClip* c);
  /// TickAll's work when something plays; out of line, so that the idle frames' test pays for
  /// none of it.
  [[gnu::noinline]] static void TickPlaying(float dt);
  AnimationClip* playing_ = nullptr;
  AnimationClip* last_ = nullptr;
  float time_ = 0;
  bool autoPlayed_ = false;
  ClipBinding binding_;
};

}  // namespace tf
