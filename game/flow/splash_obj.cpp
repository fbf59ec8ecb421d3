#include "game/flow/splash_obj.h"

#include "game/flow/get_remote_levels.h"
#include "game/flow/in_game_remote_settings.h"
#include "game/flow/sdk_bridge.h"
#include "platform/device/system_info.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace {
// The frame-rate rule is one handler for the whole process, however often the splash starts.
bool frameRateRuleSubscribed = false;

// UI elements are placed by their rectangle, so a move of the logo is a move of its anchored
// position (canvas units); objects outside a canvas move their local position.
tf::Tween MoveInCanvas(tf::Transform& transform, tf::Vector2 to, float seconds) {
  if (auto* rect = transform.gameObject().GetComponent<tf::RectTransform>())
    return tf::UITweens::AnchorPos(*rect, to, seconds);
  return tf::Tweens::LocalMove(transform, {to.x, to.y, 0}, seconds);
}
}  // namespace

void SplashObj::OnEnable() {
  tf::Ref<GetRemoteLevels> catalogue = getRemote;
  fetchToken_ = SdkBridge::SubscribeFetchComplete([catalogue] {
    if (catalogue) catalogue->ParseLevelRemoteData();
  });
}

// The catalogue's handler stays subscribed for the process; it checks that the catalogue lives.
void SplashObj::OnDisable() {}

void SplashObj::Start() {
  // Content cannot name an image's kind (its key is taken by the component type), so the bar
  // is made a filled image here.
  if (fillbar) fillbar->type = tf::ImageType::Filled;
  InGameRemoteSettings::RegisterDefaults();
  if (!frameRateRuleSubscribed) {
    frameRateRuleSubscribed = true;
    SdkBridge::SubscribeFetchComplete(&SplashObj::ApplyFrameRateRule);
  }
  SdkBridge::MarkNewSession();
  tf::Ref<SplashObj> self = this;
  policyToken_ = SdkBridge::SubscribePolicyAccepted([self] {
    if (self && self->isActiveAndEnabled()) self->StartSequence(self->SplashSequence());
  });
}

void SplashObj::OnDestroy() {
  if (policyToken_) SdkBridge::UnsubscribePolicyAccepted(policyToken_);
}

void SplashObj::ApplyFrameRateRule() {
  SdkBridge::ExtendInterstitialTime();
  if (InGameRemoteSettings::HighTargetFrameRate.GetValue() && tf::SystemInfo::systemMemorySize() > 3072)
    tf::Application::SetTargetFrameRate(60);
}

tf::Sequence SplashObj::SplashSequence() {
  if (loadingCanvas) loadingCanvas->SetEnabled(true);
  co_await tf::WaitSeconds(0.1f);
  FromSelection = false;
  if (logo) MoveInCanvas(*logo, {0, 463}, 1).SetEase(tf::Ease::OutBack);
  if (bar) MoveInCanvas(*bar, {0, -463}, 1).SetEase(tf::Ease::OutBack);
  co_await tf::WaitSeconds(1.2f);
  if (tf::Ref<tf::Image> fill = fillbar) {
    tf::UITweens::FillAmount(*fill, 1.0f, 6).OnComplete([] { tf::SceneManager::LoadScene("Gameplay"); });
  } else {
    co_await tf::WaitSeconds(6);
    tf::SceneManager::LoadScene("Gameplay");
  }
}

TF_REGISTER(SplashObj) {
  type.Base<tf::Behaviour>()
      .Field("loadingCanvas", &SplashObj::loadingCanvas)
      .Field("logo", &SplashObj::logo)
      .Field("bar", &SplashObj::bar)
      .Field("fillbar", &SplashObj::fillbar)
      .Field("getRemote", &SplashObj::getRemote);
}
