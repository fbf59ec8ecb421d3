/*
 * Polls for a touch each frame; the first one past the delay clears the shared flag, switches this
 * object off and tells the ads manager.
 */
#include "sdk/ads/avoid_app_open.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "platform/input/input.h"
#include "sdk/ads/ads_manager.h"

namespace Monetization {

// An instance started after the flag was cleared deactivates itself at once.
void AvoidAppOpen::Start() { gameObject().SetActive(flag); }

void AvoidAppOpen::Update() {
  timer += tf::Time::unscaledDeltaTime();
  if (timer > 1.0f && flag && tf::Input::touchCount() > 0) {
    flag = false;
    gameObject().SetActive(false);
    AdsManager::ShowAppOpenOnLoad(false);
  }
}

TF_REGISTER(AvoidAppOpen) { type.Base<tf::Behaviour>(); }

}  // namespace Monetization
