#include "platform/render/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {

std::vector<Animation*>& Players() {
  static std::vector<Animation*> list;
  return list;
}

// How many players have a clip under way; the frames when none has (most) cost one test.
// Main thread, like every player.
int playingCount = 0;

}  // namespace

Animation::~Animation() {
  SetPlaying(nullptr);
  auto& list = Players();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Animation::SetPlaying(AnimationClip* c) {
  playingCount += (c != nullptr) - (playing_ != nullptr);
  playing_ = c;
}

void Animation::Awake() {
  Players().push_back(this);
  if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.insert(clips.begin(), clip);
}

void Animation::OnEnable() {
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
  clip->SampleAnimation(gameObject(), 0);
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
  c->SampleAnimation(gameObject(), 0);
  return true;
}

void Animation::Stop() { SetPlaying(nullptr); }

bool Animation::IsPlaying(const std::string& name) const { return playing_ && playing_->name() == name; }

void Animation::Tick(float dt) {
  AnimationClip* c = playing_;
  float before = time_;
  time_ += dt * speed;
  if (c->loop && c->length > 0) {
    c->FireEvents(gameObject(), before, std::min(time_, c->length));
    if (time_ >= c->length) {
      time_ = std::fmod(time_, c->length);
      c->FireEvents(gameObject(), -1e-6f, time_);
    }
    c->SampleAnimation(gameObject(), time_);
    return;
  }
  c->FireEvents(gameObject(), before, time_);
  c->SampleAnimation(gameObject(), time_);
  if (time_ >= c->length && playing_ == c) SetPlaying(nullptr);
}

void Animation::TickAll(float dt) {
  if (playingCount != 0) TickPlaying(dt);
}

void Animation::TickPlaying(float dt) {
  // Copy: an event may destroy a player or start another. The copy's storage is kept from
  // frame to frame.
  static std::vector<Animation*> pass;
  pass.assign(Players().begin(), Players().end());
  for (Animation* a : pass)
    if (a->playing_ && a->isActiveAndEnabled()) a->Tick(dt);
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
