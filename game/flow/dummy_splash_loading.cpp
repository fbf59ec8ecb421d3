/*
 * Subscribes to the policy's acceptance while enabled, then fills the image frame by frame and
 * loads the scene.
 */
#include "game/flow/dummy_splash_loading.h"

#include "game/flow/sdk_bridge.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/image.h"

void DummySplashLoading::OnEnable() {
  tf::Ref<DummySplashLoading> self = this;
  policyToken_ = SdkBridge::SubscribePolicyAccepted([self] {
    // The callback holds a reference and tests it, so a call after the component is gone or
    // inactive starts nothing.
    if (self && self->isActiveAndEnabled()) self->StartSequence(self->Fill());
  });
}

void DummySplashLoading::OnDisable() {
  if (policyToken_) SdkBridge::UnsubscribePolicyAccepted(policyToken_);
  policyToken_ = 0;
}

tf::Sequence DummySplashLoading::Fill() {
  float t = 0;
  while (t < 1) {
    // With a duration of 3, a 0.3 s frame adds 0.1; a duration of 0 or less is replaced by a tiny
    // one, which avoids dividing by zero.
    t += tf::Time::deltaTime() / (loadingDuration > 0 ? loadingDuration : 1e-6f);
    if (fillImage) fillImage->fillAmount = t;
    co_await tf::NextFrame();
  }
  tf::SceneManager::LoadScene(1);
}

TF_REGISTER(DummySplashLoading) {
  type.Base<tf::Behaviour>()
      .Field("fillImage", &DummySplashLoading::fillImage)
      .Field("loadingDuration", &DummySplashLoading::loadingDuration);
}
