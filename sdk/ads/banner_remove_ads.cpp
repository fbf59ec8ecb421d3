#include "sdk/ads/banner_remove_ads.h"

#include <exception>

#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/message.h"

namespace Monetization {

void BannerRemoveAds::Start() { tf::DontDestroyOnLoad(&gameObject()); }

void BannerRemoveAds::OnEnable() {
  applied_ = Unknown;  // whatever changed while it was disabled is caught up on the next frame
  token_ = MonetizationServices::Ads::OnBannerVisible().Subscribe([this](bool value) { SetActiveBanner(value); });
}

void BannerRemoveAds::OnDisable() { MonetizationServices::Ads::OnBannerVisible().Unsubscribe(token_); }

// A banner comes and goes on the networks' own time (a late load, a failed refresh, an app-open
// ad hiding it), so the background follows what is on screen frame by frame; the ads manager
// keeps that in one flag as the units change, so a frame reads it without taking the ads lock,
// and a frame where the answer is the one already applied touches nothing else.
void BannerRemoveAds::Update() {
  if ((wanted_ && AdsManager::IsBannerShowing() ? Shown : Hidden) != applied_) Follow();
}

void BannerRemoveAds::Follow() {
  const bool show = wanted_ && AdsManager::IsBannerShowing();
  if (!bannerObject) {
    applied_ = Unknown;  // it may be assigned later
    return;
  }
  if (bannerObject->activeSelf() != show) bannerObject->SetActive(show);
  applied_ = show ? Shown : Hidden;
}

void BannerRemoveAds::SetActiveBanner(bool value) {
  try {
    Message::Log(Tag::SDK, std::string("Banner bg set to ") + (value ? "True" : "False"));
    if (!bannerObject) throw std::runtime_error("bannerObject is not assigned");
    wanted_ = value;
    Follow();
  } catch (const std::exception& error) {
    Message::LogException(Tag::SDK, error);
  }
}

TF_REGISTER(BannerRemoveAds) {
  type.Base<tf::Behaviour>().Field("bannerObject", &BannerRemoveAds::bannerObject).Operation("SetActiveBanner", &BannerRemoveAds::SetActiveBanner);
}

}  // namespace Monetization
