#pragma once
// AdsManager: which ad is shown, from which network, and when. Networks are asked in priority
// order (AppLovin MAX, then AdMob); three time gates (interstitial cooldown, app-open cooldown,
// app-open on load) and the game's banner wishes decide the rest.
//
// Thread rule: every operation holds AdsLock(), so the banner choice and the flags stay whole
// when unit callbacks arrive on network threads while game code calls in on the main thread.
// Whether a banner is on screen is the exception: it is kept up to date by the units as they
// change (BannerShowingMayHaveChanged) and read without the lock, since the game reads it often.
// Game time ("now") is the engine's scaled time since start, as published for the current frame.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/ad_unit.h"
#include "sdk/core/notification.h"

namespace Monetization {

class AdsManager {
 public:
  static inline bool TestAds = false;
  static inline bool BannerStatus = false;
  static inline bool MRecStatus = false;
  static inline bool BannerWasActive = false;
  static inline bool MRecWasActive = false;
  static inline std::vector<std::unique_ptr<AdNetworkController>> adNetworks;
  static inline bool flag = false;
  static inline float InterstitialTimer = 0;
  static inline float AppOpenTimer = 10;
  static constexpr int NextAppOpenDelay = 10;

  /// Builds both networks' controllers and starts them. Once, main thread.
  static void Initialize(const AdUnitsConfiguration& adUnits);
  /// Records the wish for a banner and shows the first network's loaded one. Any thread.
  static void ShowBanner();
  static void HideBanner();
  static void DestroyBanner();
  /// Whether some network's banner is on screen now (shown and not hidden or failed since).
  /// One atomic read, inline, for the frame's checks. Any thread.
  static bool IsBannerShowing() { return bannerShowing_.load(std::memory_order_acquire); }
  /// Takes IsBannerShowing() afresh from the networks' units; called with AdsLock() held by
  /// whatever changed a banner unit's state or a network's start-up. Any thread.
  static void BannerShowingMayHaveChanged();
  static void ShowMRec();
  static void HideMRec();
  static void DestroyMRec();
  /// Hides banners for an app-open ad, remembering what was up; ResumeAllBanners restores it.
  static void HideAllBanners();
  static void ResumeAllBanners();
  /// Whether an interstitial may and can be shown now. Main thread.
  static bool HasInterstitial();
  static void ShowInterstitial(const std::string& placementName);
  /// now > InterstitialTimer, with a log line of the time left.
  static bool ReadyForNextInterstitial();
  static void ExtendInterstitialTime();
  static void ExtendAppOpenTime();
  static void DelayInterstitialAndAppOpenTime();
  static bool HasRewardedAd();
  /// Shows a rewarded video; `UserReward` runs on the main thread only if it was earned. Toasts
  /// when offline or when no network has one. Main thread.
  static void ShowRewarded(const std::string& placementName, std::function<void()> UserReward);
  /// The app came back to the foreground. Main thread.
  static void ShowAppOpen();
  static void ShowAppOpenOnLoad(bool value);
  /// The live remote configuration's NextInterstitialDelay, in seconds. Main thread.
  static int NextInterstitialDelay();
  /// Back to the process-start state with no networks (tests and a fresh engine run). Main thread.
  static void Reset();

 private:
  // Kept by the units as they change (BannerShowingMayHaveChanged), so that readers every frame
  // take no lock.
  static inline std::atomic<bool> bannerShowing_{false};
};

}  // namespace Monetization

// The game's way into the ads manager; Initialize is declared with the rest of the facade in
// sdk/core/monetization_services.h.
namespace Monetization::MonetizationServices::Ads {

/// Raised with true after each ShowBanner and false after each HideBanner (the wish, not
/// whether an ad is up). Main thread.
Notification<bool>& OnBannerVisible();
void ShowBanner();
void HideBanner();
void DestroyBanner();
bool HasInterstitial();
void ShowInterstitial(const std::string& placementName);
void ExtendAppOpenTime();
void ExtendInterstitialTime();
bool HasRewarded();
/// Note the order: callback first, unlike AdsManager::ShowRewarded.
void ShowRewarded(std::function<void()> onRewarded, const std::string& placementName);
}  // namespace Monetization::MonetizationServices::Ads
