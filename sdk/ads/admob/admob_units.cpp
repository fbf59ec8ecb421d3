/*
 * Implements the AdMob banner, interstitial, rewarded and app-open units. Each requests an ad with
 * its id, attaches handlers that report payments, and shows the ad when told to. The full-screen
 * units load on Initialize and again whenever their ad closes, while the banner loads when
 * HasBanner finds none. Handlers can run on AdMob's threads, so shared fields are touched under
 * AdsLock(), which is recursive because handlers call back into the unit and the manager.
 */
#include "sdk/ads/admob/admob_units.h"

#include "sdk/ads/ads_manager.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_constants.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

void Report(AdFormat format, const std::string& id, const tf::AdmobAdValue& value, const std::string& placement) {
  AdsReporting::Report(AdRevenueInfo(format, AdPlatforms::ADMOB, "Admob_Native", id, "USD",
                                     MicrosToRevenue(value.valueMicros), placement));
}

}  // namespace

tf::AdmobAdPosition AdmobPosition(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top: return tf::AdmobAdPosition::Top;
    case BannerPosition::TopLeft: return tf::AdmobAdPosition::TopLeft;
    case BannerPosition::TopRight: return tf::AdmobAdPosition::TopRight;
    case BannerPosition::Bottom: return tf::AdmobAdPosition::Bottom;
    case BannerPosition::BottomLeft: return tf::AdmobAdPosition::BottomLeft;
    case BannerPosition::BottomRight: return tf::AdmobAdPosition::BottomRight;
    case BannerPosition::Center: return tf::AdmobAdPosition::Center;
    // Reached only by a number outside the enum, such as a cast 9, which is placed at the bottom.
    default: return tf::AdmobAdPosition::Bottom;
  }
}

tf::AdmobAdRequest ToAdmobRequest(const AdRequest& request) {
  tf::AdmobAdRequest out;
  for (const auto& [k, v] : request.extras) out.extras[k] = v;
  return out;
}

// Converts millionths to whole currency units in single precision before widening: 2500 gives the
// float nearest 0.0025, about 0.00249999994. Above 16,777,216 micros the first cast can already
// round.
double MicrosToRevenue(std::int64_t micros) {
  float quotient = static_cast<float>(micros) / 1000000.0f;
  return static_cast<double>(quotient);
}

// ---- banner ----

void AdmobBanner::Initialize(const std::string& id) { adUnitId = id; }

bool AdmobBanner::HasBanner() {
  Lock lock(AdsLock());
  // hasBanner stays set from a successful load until a failure or DestroyBanner. Otherwise this
  // call starts a load and still answers false, so the caller has to ask again later.
  if (hasBanner) return bannerView != nullptr;
  LoadBanner();
  return false;
}

void AdmobBanner::LoadBanner() {
  Lock lock(AdsLock());
  // A second request would destroy the view whose answer is still awaited.
  if (isLoading) {
    Message::LogWarning(Tag::Admob, "Banner is already loading");
    return;
  }
  if (adUnitId.empty()) return;
  tf::AdmobAdSize size = bannerInfo.bannerSize == BannerSize::Simple_320x50
                             ? tf::AdmobAdSize::Banner()
                             : tf::AdmobAdSize::AnchoredAdaptive(tf::AdmobAdSize::FullWidth);
  // The old view is destroyed before its pointer is overwritten; afterwards this unit could no
  // longer reach it.
  if (bannerView) bannerView->Destroy();
  bannerView = tf::AdmobBannerView::Create(adUnitId, size, AdmobPosition(bannerInfo.BannerPosition));
  bannerView->OnBannerAdLoadFailed.Add([this](tf::AdmobAdError error) {
    Lock lock(AdsLock());
    // Clearing both flags lets the next HasBanner start a fresh attempt.
    isLoading = hasBanner = false;
    SetBannerActive(false);
    Message::LogError(Tag::Admob, "Banner failed to load : " + error.GetMessage());
  });
  bannerView->OnBannerAdLoaded.Add([this] {
    Lock lock(AdsLock());
    isLoading = false;
    hasBanner = true;
    SetBannerActive(true);
    Message::Log(Tag::Admob, "Banner ad loaded");
    // Banners may have been switched off during the load. HideBanner then also takes back the
    // active mark set just above.
    if (AdsManager::BannerStatus) AdsManager::ShowBanner();
    else HideBanner();
  });
  bannerView->OnAdClicked.Add([] { AdsManager::ExtendAppOpenTime(); });
  bannerView->OnAdPaid.Add([this](tf::AdmobAdValue value) { Report(AdFormat::Banner, adUnitId, value, "none"); });
  bannerView->LoadAd(ToAdmobRequest(MonetizationConstants::CreateAdRequest()));
  Message::Log(Tag::Admob, "Banner is loading");
  // AdsLock() has been held since the start of this method, so a handler on another thread cannot
  // clear the flag before it is set here.
  isLoading = true;
}

void AdmobBanner::ShowBanner() {
  Lock lock(AdsLock());
  if (bannerView) bannerView->Show();
  SetBannerActive(true);
  Message::Log(Tag::Admob, "Banner is showing");
}

void AdmobBanner::HideBanner() {
  Lock lock(AdsLock());
  SetBannerActive(false);
  if (bannerView) bannerView->Hide();
  Message::Log(Tag::Admob, "Banner is hidden");
}

void AdmobBanner::DestroyBanner() {
  Lock lock(AdsLock());
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  // Makes the next HasBanner request a new view.
  hasBanner = false;
  SetBannerActive(false);
  Message::Log(Tag::Admob, "Banner is destroyed");
}

bool AdmobBanner::IsBannerActive() {
  Lock lock(AdsLock());
  return _isBannerActive;
}

// ---- interstitial ----

void AdmobInterstitial::Initialize(const std::string& id) {
  adUnitId = id;
  // Loads at once, so that an ad can be ready before the first request to show one.
  if (!id.empty()) LoadInterstitial();
}

void AdmobInterstitial::LoadInterstitial() {
  Lock lock(AdsLock());
  if (adUnitId.empty()) return;
  if (interstitialAd) interstitialAd->Destroy();  // the field keeps it until a new ad arrives
  tf::AdmobInterstitialAd::Load(adUnitId, ToAdmobRequest(MonetizationConstants::CreateAdRequest()),
                                [this](std::shared_ptr<tf::AdmobInterstitialAd> ad, std::optional<tf::AdmobAdError>) {
                                  if (!ad) return;
                                  Lock lock(AdsLock());
                                  interstitialAd = ad;
                                  // placementName is read when the payment arrives, so the report
                                  // carries the placement of the latest ShowInterstitial.
                                  ad->OnAdPaid.Add([this](tf::AdmobAdValue v) {
                                    Lock lock(AdsLock());
                                    Report(AdFormat::Interstitial, adUnitId, v, placementName);
                                  });
                                  // Closing one ad requests the next. LoadInterstitial takes the
                                  // lock itself.
                                  ad->OnAdFullScreenContentClosed.Add([this] { LoadInterstitial(); });
                                });
}

bool AdmobInterstitial::HasInterstitial(bool) {
  Lock lock(AdsLock());
  // The pointer alone proves nothing: during a reload it still refers to the destroyed ad, so
  // CanShowAd has the last word.
  return !adUnitId.empty() && interstitialAd && interstitialAd->CanShowAd();
}

void AdmobInterstitial::ShowInterstitial(const std::string& placement) {
  Lock lock(AdsLock());
  // Stored before showing because the payment handler reads it.
  placementName = placement;
  if (interstitialAd) interstitialAd->Show();
}

// ---- rewarded ----

void AdmobRewarded::Initialize(const std::string& id) {
  adUnitId = id;
  if (!id.empty()) LoadRewarded();
}

void AdmobRewarded::LoadRewarded() {
  Lock lock(AdsLock());
  if (adUnitId.empty()) return;
  if (rewardedAd) rewardedAd->Destroy();
  tf::AdmobRewardedAd::Load(adUnitId, ToAdmobRequest(MonetizationConstants::CreateAdRequest()),
                            [this](std::shared_ptr<tf::AdmobRewardedAd> ad, std::optional<tf::AdmobAdError>) {
                              if (!ad) return;
                              Lock lock(AdsLock());
                              rewardedAd = ad;
                              ad->OnAdPaid.Add([this](tf::AdmobAdValue v) {
                                Lock lock(AdsLock());
                                Report(AdFormat::Rewarded, adUnitId, v, placementName);
                              });
                              // As with interstitials, closing an ad starts loading its
                              // replacement.
                              ad->OnAdFullScreenContentClosed.Add([this] { LoadRewarded(); });
                            });
}

bool AdmobRewarded::HasRewarded(bool) {
  Lock lock(AdsLock());
  return !adUnitId.empty() && rewardedAd && rewardedAd->CanShowAd();
}

void AdmobRewarded::ShowRewarded(const std::string& placement, std::function<void()> onRewardedCallback) {
  Lock lock(AdsLock());
  placementName = placement;
  onRewardComplete = std::move(onRewardedCallback);
  // Without an ad the callback stays stored but is not run, so callers should ask HasRewarded
  // first.
  if (!rewardedAd) return;
  rewardedAd->Show([this](const tf::AdmobReward&) {
    // The callback is read when the action runs: a later ShowRewarded may have replaced it.
    ThreadDispatcher::Enqueue([this] {
      // The callback is copied under the lock and called after its release, so game code run by
      // the reward does not hold up ad threads waiting for AdsLock(). The empty check covers a
      // show without a callback.
      std::function<void()> reward;
      {
        Lock lock(AdsLock());
        reward = onRewardComplete;
      }
      if (reward) reward();
    });
  });
}

// ---- app-open ----

void AdmobAppOpen::Initialize(const std::string& id) {
  adUnitId = id;
  if (!id.empty()) LoadAppOpen();
}

void AdmobAppOpen::Destroy() {
  Lock lock(AdsLock());
  // LoadAppOpen refuses to run while this is set, so it must be cleared before any reload.
  isAppOpenVisible = false;
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
}

void AdmobAppOpen::LoadAppOpen() {
  Lock lock(AdsLock());
  // An ad on screen must not be destroyed by a reload, and only one request may be under way.
  if (adUnitId.empty() || isAppOpenVisible || isLoadingAd) return;
  // Set before the request, so the callback's reset comes later even if the answer is immediate.
  isLoadingAd = true;
  if (appOpenAd) appOpenAd->Destroy();
  tf::AdmobAppOpenAd::Load(adUnitId, ToAdmobRequest(MonetizationConstants::CreateAdRequest()),
                           [this](std::shared_ptr<tf::AdmobAppOpenAd> ad, std::optional<tf::AdmobAdError>) {
                             Lock lock(AdsLock());
                             isLoadingAd = false;
                             if (!ad) {
                               // The old ad was already destroyed when the load began; this also
                               // drops the pointer to it.
                               Destroy();
                               return;
                             }
                             appOpenAd = ad;
                             ad->OnAdFullScreenContentOpened.Add([this] {
                               Lock lock(AdsLock());
                               isAppOpenVisible = true;
                             });
                             ad->OnAdFullScreenContentClosed.Add([this] {
                               Lock lock(AdsLock());
                               Message::Log(Tag::Admob, "Appopen Closed");
                               // Counterpart of HideAllBanners in ShowAppOpen.
                               AdsManager::ResumeAllBanners();
                               // Destroy comes first because it clears isAppOpenVisible; in the
                               // other order LoadAppOpen would return without loading.
                               Destroy();
                               LoadAppOpen();
                             });
                             ad->OnAdFullScreenContentFailed.Add([this](tf::AdmobAdError) { Destroy(); });
                             ad->OnAdPaid.Add([this](tf::AdmobAdValue v) {
                               Lock lock(AdsLock());
                               Report(AdFormat::AppOpen, adUnitId, v, placementName);
                             });
                             // Runs after the handlers are attached, so the events of this
                             // automatic show reach them too.
                             if (showAppOpenOnLoad) {
                               AdsManager::ShowAppOpenOnLoad(false);
                               AdsManager::ExtendAppOpenTime();
                               ShowAppOpen("on_first_load");
                             }
                           });
}

bool AdmobAppOpen::HasAppOpen(bool doRequest) {
  Lock lock(AdsLock());
  if (adUnitId.empty() || isAppOpenVisible || isLoadingAd) return false;
  // Taken before any load starts, so a call that triggers one still answers false; the new ad can
  // only count in a later call.
  bool ready = appOpenAd && appOpenAd->CanShowAd();
  if (!ready && doRequest) LoadAppOpen();
  return ready;
}

void AdmobAppOpen::ShowAppOpen(const std::string& placement) {
  Lock lock(AdsLock());
  Message::Log(Tag::Admob, "Appopen Showed: " + placement);
  // Set before Show, so a payment for this ad is reported under its own placement, for instance
  // "on_first_load".
  placementName = placement;
  AdsManager::HideAllBanners();
  if (appOpenAd) appOpenAd->Show();
}

}  // namespace Monetization
