#include "game/mechanics/joint_force/open_chips.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "platform/render/animator.h"

TF_REGISTER(OpenChips) {
  type.Base<JointForceReader>()
      .Field("breakThreshold", &OpenChips::breakThreshold)
      .Field("downwardThreshold", &OpenChips::downwardThreshold)
      .Field("openPackAnim", &OpenChips::openPackAnim)
      .Field("animationName", &OpenChips::animationName)
      .Field("currentTime", &OpenChips::currentTime)
      .Field("tearSound", &OpenChips::tearSound)
      .Field("isGameEnd", &OpenChips::isGameEnd)
      .Operation("gameEnd", &OpenChips::gameEnd);
}

namespace {
// Progress per second per newton of downward pull: a pull of -0.05 N opens one whole clip a second.
constexpr float TearRate = -40 * 0.5f;
}  // namespace

void OpenChips::Start() { Show(0); }

void OpenChips::Update() {
  if (!ReadForce()) return;
  if (reactionForce.y < downwardThreshold && ForceLength() > breakThreshold) TearStep(reactionForce.y);
}

void OpenChips::TearStep(float amount) {
  if (tearSound && !tearSound->isPlaying() && !isGameEnd) tearSound->Play();
  currentTime = std::clamp(currentTime + amount * TearRate * tf::Time::deltaTime(), 0.0f, 1.0f);
  Show(currentTime);
}

void OpenChips::Show(float normalizedTime) {
  if (!openPackAnim || StillShows(normalizedTime)) return;
  openPackAnim->Play(animationName, 0, normalizedTime);
  openPackAnim->SetSpeed(0);
  shownOn_ = openPackAnim;
  shownAt_ = normalizedTime;
  shownClipTime_ = openPackAnim->normalizedTime();
}

// A packet pinned fully open (or held still) would play the same frozen frame every frame. The
// animator's own frame keeps showing that pose, so playing again is due only when something
// moved it: another state, its clock (a transition back into the state), a speed or a pause of
// the animator, which then shows no pose of its own.
bool OpenChips::StillShows(float normalizedTime) const {
  const tf::Animator& animator = *openPackAnim;
  return normalizedTime == shownAt_ && &animator == shownOn_.get() && animator.speed == 0 &&
         animator.isActiveAndEnabled() && animator.IsInState(animationName) &&
         animator.normalizedTime() == shownClipTime_;
}

void OpenChips::gameEnd() {
  isGameEnd = true;
  if (tearSound) tearSound->Stop();
}
