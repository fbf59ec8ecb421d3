/*
 * Runs one AdMob banner view from request to removal. HasBanner records that a banner is wanted in
 * bannerStatus and starts the load; the view's handlers read that wish when the answer comes.
 * After a failure, or once the expanded ad has closed, control returns to AdsManager::ShowBanner.
 * AdsLock() guards the flags, which the handlers and the manager share.
 */
#include "sdk/ads/admob/admob_collapsible_banner.h"

#include "sdk/ads/admob/admob_units.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_constants.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

void AdmobCollapsibleBanner::Initialize(const std::string& id) {
  Lock lock(AdsLock());
  // A first session sees no expanding banner, and the operators can switch it off remotely.
  if (MonetizationPreferences::SessionCount.Get() <= 1 || !MonetizationLinks::Remote().UseAdmobCollapsible()) return;
  adUnitId = id;
  Message::Log(Tag::Admob, "CollapsibleBanner is initialized");
}

bool AdmobCollapsibleBanner::HasBanner() {
  Lock lock(AdsLock());
  // bannerFlag is not cleared again in this class, so after the first load request the answer
  // stays false.
  if (adUnitId.empty() || bannerFlag) return false;
  bannerStatus = true;
  if (bannerView && isLoaded) return true;
  LoadBanner();
  return false;
}

void AdmobCollapsibleBanner::LoadBanner() {
  Lock lock(AdsLock());
  if (adUnitId.empty()) return;
  if (bannerView) bannerView->Destroy();
  bannerView = tf::AdmobBannerView::Create(adUnitId, tf::AdmobAdSize::Banner(), AdmobPosition(bannerInfo.BannerPosition));
  bannerView->OnAdFullScreenContentClosed.Add([this] {
    Lock lock(AdsLock());
    // The expanded banner folded back: a moment later the ordinary banner choice takes over.
    if (isCollapsible)
      DelayedActionManager::Add(
          [this] {
            Lock lock(AdsLock());
            // The wish is tested before HideBanner, which clears it.
            if (bannerStatus) AdsManager::ShowBanner();
            HideBanner();
          },
          3.0f, true);
    // A repeated close event then queues no second hand-over; a payment reported after this point
    // is labelled "non_collapsible".
    isCollapsible = false;
  });
  bannerView->OnBannerAdLoadFailed.Add([this](tf::AdmobAdError error) {
    Lock lock(AdsLock());
    Message::LogError(Tag::Admob, "CollapsibleBanner failed to load : " + error.GetMessage());
    // Has to precede DestroyBanner, which resets bannerStatus.
    if (bannerStatus) AdsManager::ShowBanner();
    DestroyBanner();
  });
  bannerView->OnBannerAdLoaded.Add([this] {
    Lock lock(AdsLock());
    isLoaded = true;
    Message::Log(Tag::Admob, "CollapsibleBanner loaded");
    // The banner may have been hidden while the request was under way; the late ad is then dropped
    // instead of appearing.
    if (!bannerStatus) DestroyBanner();
    else isCollapsible = bannerView && bannerView->IsCollapsible();
  });
  bannerView->OnAdClicked.Add([] { AdsManager::ExtendAppOpenTime(); });
  bannerView->OnAdPaid.Add([this](tf::AdmobAdValue value) {
    Lock lock(AdsLock());
    AdsReporting::Report(AdRevenueInfo(AdFormat::CollapsibleBanner, AdPlatforms::ADMOB, "Admob_Native", adUnitId, "USD",
                                       MicrosToRevenue(value.valueMicros),
                                       isCollapsible ? "collapsible" : "non_collapsible"));
  });
  tf::AdmobAdRequest request = ToAdmobRequest(MonetizationConstants::CreateAdRequest());
  // Only names containing "Top" expand from the top: TopRight gives "top", while BottomLeft and
  // Center give "bottom".
  request.extras["collapsible"] =
      BannerPositionName(bannerInfo.BannerPosition).find("Top") != std::string::npos ? "top" : "bottom";
  bannerView->LoadAd(request);
  // Set before the manager is told, since IsBannerActive answers with this flag.
  bannerFlag = true;
  AdsManager::BannerShowingMayHaveChanged();  // a collapsible unit counts as up once it asked
}

void AdmobCollapsibleBanner::ShowBanner() {
  Lock lock(AdsLock());
  bannerStatus = true;
  if (bannerView) bannerView->Show();
  Message::Log(Tag::Admob, "CollapsibleBanner is showing");
}

void AdmobCollapsibleBanner::HideBanner() {
  Lock lock(AdsLock());
  // Cleared even when no view exists, so that a hide is remembered.
  bannerStatus = false;
  if (!bannerView) return;
  bannerView->Hide();
  Message::Log(Tag::Admob, "CollapsibleBanner is hidden");
}

void AdmobCollapsibleBanner::DestroyBanner() {
  Lock lock(AdsLock());
  // bannerFlag stays set, so destroying the view does not let HasBanner load another.
  bannerStatus = false;
  isLoaded = false;
  if (!bannerView) return;
  Message::Log(Tag::Admob, "CollapsibleBanner is destroyed");
  bannerView->Destroy();
  bannerView.reset();
}

bool AdmobCollapsibleBanner::IsBannerActive() {
  Lock lock(AdsLock());
  return bannerFlag;
}

}  // namespace Monetization
