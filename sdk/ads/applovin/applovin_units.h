#pragma once
// The AppLovin MAX units: ads addressed by ad-unit id through static calls, events through the
// global per-format notifications, which every unit subscribes to when it gets its id. Handlers
// run on MAX's thread and take AdsLock(); only the reward moves to the main thread.

#include "platform/services/max_sdk.h"
#include "sdk/ads/ad_unit.h"

namespace Monetization {

class ApplovinBanner : public BannerAdUnit {
 public:
  enum class AutoRefresh { NotSet = 0, Enabled = 1, Disabled = 2 };
  void Initialize(const std::string& id) override;
  void CreateBanner();
  void SetBannerAutoRefreshStatus(AutoRefresh value);
  void LoadBanner() override;
  bool HasBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  bool IsBannerActive() override;

  AutoRefresh refreshStatus = AutoRefresh::NotSet;
};

class ApplovinInterstitial : public IntersitialAdUnit {
 public:
  void Initialize(const std::string& id) override;
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& placementName) override;
  bool HasInterstitial(bool doRequest) override;

  int retryAttempt = 0;
};

class ApplovinRewarded : public RewardedAdUnit {
 public:
  void Initialize(const std::string& id) override;
  void LoadRewarded() override;
  void ShowRewarded(const std::string& placementName, std::function<void()> onRewardedCallback) override;
  bool HasRewarded(bool doRequest) override;

  bool requestAdOnFail = true;
};

class ApplovinAppopen : public AppOpenAdUnit {
 public:
  void Initialize(const std::string& id) override;
  void LoadAppOpen() override;
  void ShowAppOpen(const std::string& placementName) override;
  bool HasAppOpen(bool doRequest) override;
};

class ApplovinMRec : public MRecAdUnit {
 public:
  void Initialize(const std::string& id) override;
  bool HasMRec() override;
  void ShowMRec() override;
  void HideMRec() override;
  void LoadMRec() override;
  void DestroyMRec() override;

  bool isCreated = false;
};

/// The MAX position for `position`; bottom centre for values out of range.
tf::MaxBannerPosition MaxPosition(BannerPosition position);
/// "NotSet", "Enabled", "Disabled".
const char* AutoRefreshName(ApplovinBanner::AutoRefresh value);

}  // namespace Monetization
