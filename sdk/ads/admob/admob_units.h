#pragma once
// The AdMob units: each wraps one AdMob ad object of its format, tells the ads manager what
// happened, and reports every paid impression. Callbacks arrive on AdMob's thread and take
// AdsLock(); only the reward moves to the main thread.

#include <memory>

#include "platform/services/admob_sdk.h"
#include "sdk/ads/ad_unit.h"

namespace Monetization {

class AdmobBanner : public BannerAdUnit {
 public:
  void Initialize(const std::string& id) override;
  void LoadBanner() override;
  bool HasBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  bool IsBannerActive() override;

  std::shared_ptr<tf::AdmobBannerView> bannerView;
};

class AdmobInterstitial : public IntersitialAdUnit {
 public:
  void Initialize(const std::string& id) override;
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& placementName) override;
  bool HasInterstitial(bool doRequest) override;

  std::shared_ptr<tf::AdmobInterstitialAd> interstitialAd;
};

class AdmobRewarded : public RewardedAdUnit {
 public:
  void Initialize(const std::string& id) override;
  void LoadRewarded() override;
  void ShowRewarded(const std::string& placementName, std::function<void()> onRewardedCallback) override;
  bool HasRewarded(bool doRequest) override;

  std::shared_ptr<tf::AdmobRewardedAd> rewardedAd;
};

class AdmobAppOpen : public AppOpenAdUnit {
 public:
  void Initialize(const std::string& id) override;
  void LoadAppOpen() override;
  void ShowAppOpen(const std::string& placementName) override;
  bool HasAppOpen(bool doRequest) override;
  /// Forgets the ad: not visible, destroyed, cleared.
  void Destroy();

  bool isLoadingAd = false;
  std::shared_ptr<tf::AdmobAppOpenAd> appOpenAd;
};

/// The AdMob banner position for `position`; bottom for values out of range.
tf::AdmobAdPosition AdmobPosition(BannerPosition position);
/// An SDK request as the AdMob stand-in takes it.
tf::AdmobAdRequest ToAdmobRequest(const AdRequest& request);
/// value in micros as a 32-bit float divided by 1 000 000, then widened.
double MicrosToRevenue(std::int64_t micros);

}  // namespace Monetization
