/*
 * Runs clip players from one shared list, which Awake enters and the destructor leaves. Play picks
 * a clip, rewinds and poses the object at once; TickAll then advances the time, fires the clip's
 * events and samples the pose through the binding. SetPlaying keeps playingCount in step, so
 * TickAll returns early at zero.
 */
#include "platform/render/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/render/animation_module.h"
#include "platform/render/tick_list.h"

namespace tf {
namespace {

TickList<Animation>& Players() {
  static TickList<Animation> list;
  return list;
}

// How many players have a clip under way; the frames when none has (most) cost one test.
// Main thread, like every player.
int playingCount = 0;

}  // namespace

Animation::~Animation() {
  // Takes a player destroyed mid-clip out of playingCount, which would otherwise never return to
  // zero.
  SetPlaying(nullptr);
  Players().Remove(this);
}

void Animation::SetPlaying(AnimationClip* c) {
  if (playingCount == 0 && c) WakeAnimationModule();
  // +1 from none to a clip, -1 back to none, 0 when one clip replaces another.
  playingCount += (c != nullptr) - (playing_ != nullptr);
  playing_ = c;
}

void Animation::Awake() {
  Players().Add(this);
  if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.insert(clips.begin(), clip);
}

void Animation::OnEnable() {
  // Later enables don't restart the clip, yet a player first enabled without one can still start
  // it then.
  if (playAutomatically && !autoPlayed_ && clip) {
    autoPlayed_ = true;
    Play();
  }
}

AnimationClip* Animation::GetClip(const std::string& name) const {
  for (AnimationClip* c : clips)
    if (c && c->name() == name) return c;
  return clip && clip->name() == name ? clip : nullptr;
}

bool Animation::Play() {
  if (!clip) return false;
  SetPlaying(clip);
  last_ = clip;
  time_ = 0;
  binding_.Sample(*clip, gameObject(), 0);
  return true;
}

bool Animation::Play(const std::string& name) {
  AnimationClip* c = GetClip(name);
  if (!c) {
    Debug::LogWarning("Animation on '" + gameObject().name() + "': no clip named '" + name + "'");
    return false;
  }
  SetPlaying(c);
  last_ = c;
  time_ = 0;
  binding_.Sample(*c, gameObject(), 0);
  return true;
}

void Animation::Stop() { SetPlaying(nullptr); }

bool Animation::IsPlaying(const std::string& name) const { return playing_ && playing_->name() == name; }

template <class StillListed>
void Animation::Tick(float dt, const StillListed& stillListed) {
  AnimationClip* c = playing_;
  float before = time_;
  time_ += dt * speed;
  const bool events = !c->events.empty();
  // With length 1, a step from 0.9 to 1.2 fires events in (0.9, 1], wraps to 0.2, then fires those
  // in (-1e-6, 0.2]. The lower bound is exclusive, so starting just below zero includes an event
  // at 0.
  if (c->loop && c->length > 0) {
    if (events) {
      c->FireEvents(gameObject(), before, std::min(time_, c->length));
      // stillListed goes first: once an event has destroyed this player, playing_ must not be
      // read.
      if (!stillListed() || playing_ != c) return;
    }
    if (time_ >= c->length) {
      time_ = WrapTime(time_, c->length);
      if (events) {
        c->FireEvents(gameObject(), -1e-6f, time_);
        if (!stillListed() || playing_ != c) return;
      }
    }
    binding_.Sample(*c, gameObject(), time_);
    return;
  }
  if (events) {
    c->FireEvents(gameObject(), before, time_);
    // An event that stopped this player or started another clip has set the pose it wants.
    if (!stillListed() || playing_ != c) return;
  }
  binding_.Sample(*c, gameObject(), time_);
  // Sample clamps to the length, so the last pose is in place before the stop. Its active curves
  // can run hooks that start another clip, hence the test of playing_.
  if (time_ >= c->length && playing_ == c) SetPlaying(nullptr);
}

void Animation::TickAll(float dt) {
  if (playingCount != 0) TickPlaying(dt);
}

bool Animation::AnyPlaying() { return playingCount != 0; }

void Animation::TickPlaying(float dt) {
  // An event may destroy a player (this one too) or start another: the list allows both.
  Players().ForEach([dt](Animation& a, const auto& stillListed) {
    // A disabled player keeps its clip and time, and resumes from there.
    if (a.playing_ && a.isActiveAndEnabled()) a.Tick(dt, stillListed);
  });
}

TF_REGISTER(Animation) {
  type.Base<Behaviour>()
      .Field("clip", &Animation::clip)
      .Field("clips", &Animation::clips)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("speed", &Animation::speed)
      .Operation("Play", &Animation::PlayByName)
      .Operation("Stop", &Animation::Stop);
}

}  // namespace tf
