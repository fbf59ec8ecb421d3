#pragma once
// The five ad unit roles every network implements, and the controller that owns one
// network's start-up service and units.
//
// Units are called by the ads manager on the main thread and by their network's callbacks on
// the network's threads; both hold AdsLock() while they touch a unit, so a unit's flags never
// change halfway through a manager decision.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/ads/ad_types.h"

namespace Monetization {

/// The one lock of the ads family (recursive: a unit callback re-enters the manager). Any thread.
std::recursive_mutex& AdsLock();

class AdUnit {
 public:
  virtual ~AdUnit() = default;
  /// Receives the unit's id once its network has started. Main thread.
  virtual void Initialize(const std::string& id) = 0;
  virtual AdFormat AdType() const = 0;
  bool IsAdUnitEmpty() const { return adUnitId.empty(); }

  std::string adUnitId;
};

class AppOpenAdUnit : public AdUnit {
 public:
  AdFormat AdType() const override { return AdFormat::AppOpen; }
  virtual void LoadAppOpen() = 0;
  virtual void ShowAppOpen(const std::string& placementName) = 0;
  /// Whether an ad can be shown now; with `doRequest` a unit with nothing ready may start a load.
  virtual bool HasAppOpen(bool doRequest) = 0;
  void ShowAppopenOnLoad(bool value) { showAppOpenOnLoad = value; }

  std::string placementName;
  bool isAppOpenVisible = false;
  bool showAppOpenOnLoad = false;
};

class BannerAdUnit : public AdUnit {
 public:
  AdFormat AdType() const override { return AdFormat::Banner; }
  virtual void LoadBanner() = 0;
  virtual bool HasBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual bool IsBannerActive() = 0;
  void SetBannerPosition(const BannerInfo& info) { bannerInfo = info; }
  /// Sets `_isBannerActive` and lets the ads manager take its banner-on-screen state afresh.
  /// Call with AdsLock() held.
  void SetBannerActive(bool active);

  bool isLoading = false;
  bool hasBanner = false;
  bool _isBannerActive = false;
  BannerInfo bannerInfo;
};

class IntersitialAdUnit : public AdUnit {
 public:
  AdFormat AdType() const override { return AdFormat::Interstitial; }
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& placementName) = 0;
  virtual bool HasInterstitial(bool doRequest) = 0;

  std::string placementName;
};

class MRecAdUnit : public AdUnit {
 public:
  AdFormat AdType() const override { return AdFormat::MRec; }
  virtual bool HasMRec() = 0;
  virtual void ShowMRec() = 0;
  virtual void HideMRec() = 0;
  virtual void LoadMRec() = 0;
  virtual void DestroyMRec() = 0;
  void SetMRecPosition(const BannerInfo& info) { bannerInfo = info; }

  bool isLoaded = false;
  BannerInfo bannerInfo;
};

class RewardedAdUnit : public AdUnit {
 public:
  AdFormat AdType() const override { return AdFormat::Rewarded; }
  virtual void LoadRewarded() = 0;
  virtual void ShowRewarded(const std::string& placementName, std::function<void()> onRewardedCallback) = 0;
  virtual bool HasRewarded(bool doRequest) = 0;

  std::string placementName;
  std::function<void()> onRewardComplete;
};

class IAdNetworkService {
 public:
  virtual ~IAdNetworkService() = default;
  /// Starts the network; `onInitialized` runs (any thread) once it has started.
  virtual void Initialize(const std::string& appID, std::function<void()> onInitialized) = 0;
};

class AdNetworkController {
 public:
  AdNetworkController(std::vector<std::unique_ptr<AdUnit>> units, std::unique_ptr<IAdNetworkService> network,
                      AdNetworkInfo info);
  /// Starts the network; returns at once. Units get their ids on the main thread once it has
  /// started. Main thread.
  void Initialize();
  /// The first unit that is a T, or null with a console warning. Any thread.
  template <class T>
  T* GetAdType() const {
    for (const auto& unit : adUnits)
      if (auto* t = dynamic_cast<T*>(unit.get())) return t;
    WarnMissing(typeid(T).name());
    return nullptr;
  }
  template <class T>
  bool TryGetAdType(T*& unit) const {
    unit = GetAdType<T>();
    return unit != nullptr;
  }
  bool IsInitialized() const { return isInitialized; }

  std::vector<std::unique_ptr<AdUnit>> adUnits;
  AdNetworkInfo adUnitInfo;
  std::unique_ptr<IAdNetworkService> adNetwork;

 private:
  void InvokeCompletionOnMainThread();
  void OnCompelete();
  static void WarnMissing(const char* typeName);
  bool isInitialized = false;
};

}  // namespace Monetization
