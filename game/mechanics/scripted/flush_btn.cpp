/*
 * Trades a rewarded video for one flush. OnMouseDown asks for the video and hands over a callback,
 * the callback reaches OnRewarded, and that starts the Flush coroutine. Two flags split the work:
 * isRewardedPlayed stops further requests once a reward has come, and onetime lets a single Flush
 * get past its first line.
 */
#include "game/mechanics/scripted/flush_btn.h"

#include "game/flow/sdk_bridge.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

TF_REGISTER(FlushBtn) {
  type.Base<tf::Behaviour>()
      .Field("FlushWater", &FlushBtn::FlushWater)
      .Field("TioletFlush", &FlushBtn::TioletFlush)
      .Field("ringCollider", &FlushBtn::ringCollider)
      .Field("RingHint", &FlushBtn::RingHint)
      .Field("AdIcon", &FlushBtn::AdIcon)
      .Field("onetime", &FlushBtn::onetime)
      .Field("isRewardedPlayed", &FlushBtn::isRewardedPlayed);
}

namespace {
constexpr float WaterRunSeconds = 3;
}

void FlushBtn::OnMouseDown() {
  if (isRewardedPlayed) return;
  // The video may end after this level is gone; the handle reads null then.
  tf::Ref<FlushBtn> self = this;
  SdkBridge::ShowRewarded(
      [self] {
        if (self) self->OnRewarded();
      },
      "FlushBtn");
}

void FlushBtn::OnRewarded() {
  // Set on the reward and not on the press, so a video that brings no reward leaves the button
  // ready for another try.
  isRewardedPlayed = true;
  StartSequence(Flush());
}

tf::Sequence FlushBtn::Flush() {
  // Two videos asked for before the first reward may both pay; the toilet flushes once.
  if (!onetime) co_return;
  // Cleared before the wait, so a second Flush started during the 3 s run ends at once.
  onetime = false;
  if (AdIcon) AdIcon->SetActive(false);
  if (FlushWater) {
    if (tf::GameObject* water = tf::Instantiate(FlushWater.get())) {
      water->transform().SetPosition(FlushWater->transform().localPosition());
      water->SetActive(true);
    }
  }
  if (TioletFlush && TioletFlush->isActiveAndEnabled()) TioletFlush->Play();
  co_await tf::WaitSeconds(WaterRunSeconds);
  if (ringCollider) ringCollider->SetEnabled(true);
  if (RingHint) RingHint->SetActive(false);
}
