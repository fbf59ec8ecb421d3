#pragma once
// Stand-in for the AppLovin MAX mediation plug-in: static calls by ad-unit id and global
// per-format notifications carrying ad information or error information.
//
// Loads answer after a latency on the stand-in's own thread, fill as configured, and report
// the network that "won" the auction, drawn from a list. Shows put an overlay on screen
// (ad_overlay_model.h); every impression raises a revenue notification in USD drawn from a
// range. Banners and medium rectangles refresh on their own while auto-refresh is on and they
// are visible, and every refresh that fills is a new paid impression. Until
// SetInvokeEventsOnMainThread(false) the notifications are delivered on the main thread at the
// start of the next frame; after it, on the stand-in's thread. Every call and answer goes into
// the journal under service "AppLovinMAX".
//
// Settings ("ads" section of content/services.json):
//   /ads/seed                 seed of the fill, network and revenue draws (default 1)
//   /ads/fill                 fill rate 0..1 of both networks; --ads-fill sets it (default 0.9)
//   /ads/max/fill             fill rate of this network, over /ads/fill
//   /ads/max/initSeconds      start-up latency (default 0.5)
//   /ads/max/loadSeconds      load latency (default 0.8)
//   /ads/max/revenueMin, /ads/max/revenueMax  USD per impression (defaults 0.0005, 0.02)
//   /ads/max/networks         names drawn for filled ads (default AppLovin, Meta, Unity, ...)
//   /ads/max/refreshSeconds   banner and medium rectangle refresh (default 10)
//   /network/offline          every load fails with the no-network error

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tf {

struct MaxAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
  std::string networkName;
  std::string placement;
  double revenue = 0;  // USD of one impression
  std::string revenuePrecision = "estimated";
};

struct MaxErrorInfo {
  int code = 0;
  std::string message;
};

struct MaxReward {
  std::string label = "coins";
  int amount = 1;
};

struct MaxSdkConfiguration {
  bool isSuccessfullyInitialized = true;
  std::string countryCode = "US";
};

enum class MaxBannerPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

/// Error codes the stand-in answers with.
struct MaxErrorCode {
  static constexpr int NoFill = 204;
  static constexpr int NoNetwork = -1009;
  static constexpr int NotInitialized = -5601;
  static constexpr int AdNotReady = -24;
  static constexpr int FullScreenAdAlreadyShowing = -23;
};

/// A notification with any number of listeners. Raising calls a copy of the listener list, so
/// listeners may subscribe or unsubscribe from inside. Any thread.
template <class... A>
class MaxEvent {
 public:
  using Fn = std::function<void(A...)>;
  /// Adds a listener; returns a token for Remove.
  std::uint64_t Add(Fn fn) {
    std::lock_guard lock(mutex_);
    listeners_.emplace(++next_, std::move(fn));
    return next_;
  }
  /// Removes a listener; an unknown token is ignored.
  void Remove(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    listeners_.erase(token);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    listeners_.clear();
  }
  void Raise(const A&... args) const {
    std::map<std::uint64_t, Fn> copy;
    {
      std::lock_guard lock(mutex_);
      copy = listeners_;
    }
    for (auto& [token, fn] : copy) fn(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::uint64_t, Fn> listeners_;
  std::uint64_t next_ = 0;
};

/// The notifications of one ad format.
struct MaxFormatEvents {
  MaxEvent<std::string, MaxAdInfo> OnAdLoadedEvent;
  MaxEvent<std::string, MaxErrorInfo> OnAdLoadFailedEvent;
  MaxEvent<std::string, MaxAdInfo> OnAdDisplayedEvent;
  MaxEvent<std::string, MaxErrorInfo, MaxAdInfo> OnAdDisplayFailedEvent;
  MaxEvent<std::string, MaxAdInfo> OnAdClickedEvent;
  MaxEvent<std::string, MaxAdInfo> OnAdHiddenEvent;
  MaxEvent<std::string, MaxAdInfo> OnAdRevenuePaidEvent;
  MaxEvent<std::string, MaxReward, MaxAdInfo> OnAdReceivedRewardEvent;  // rewarded only
  void Clear();
};

struct MaxSdkCallbacks {
  static inline MaxEvent<MaxSdkConfiguration> OnSdkInitializedEvent;
  static inline MaxFormatEvents Banner;
  static inline MaxFormatEvents MRec;
  static inline MaxFormatEvents Interstitial;
  static inline MaxFormatEvents Rewarded;
  static inline MaxFormatEvents AppOpen;
};

class MaxSdk {
 public:
  /// Starts the SDK; OnSdkInitializedEvent follows after the start-up latency. A second call
  /// while starting or started is ignored. Any thread.
  static void InitializeSdk();
  /// Whether the start-up completed. Any thread.
  static bool IsInitialized();
  /// Test devices by advertising id; filled ads then carry "Test Mode" in their network name.
  static void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids);
  /// Verbose logging: every load and show also goes to the console.
  static void SetVerboseLogging(bool enabled);
  /// What the user agreed to, as the consent flow tells it; ads are personalised only with
  /// consent and without "do not sell". Both false until told. Any thread.
  static void SetHasUserConsent(bool value);
  static bool HasUserConsent();
  static void SetDoNotSell(bool value);
  static bool IsDoNotSell();
  /// false: notifications arrive on the stand-in's thread; true (the default): on the main
  /// thread at the start of the next frame. Any thread.
  static void SetInvokeEventsOnMainThread(bool onMainThread);

  /// Creates a banner for `adUnitId` at `position` and starts loading it (hidden). A second
  /// create for the same id is ignored. Any thread, like every call below.
  static void CreateBanner(const std::string& adUnitId, MaxBannerPosition position);
  /// Width in dp of a created banner; unknown ids are ignored.
  static void SetBannerWidth(const std::string& adUnitId, float width);
  static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
  static void StartBannerAutoRefresh(const std::string& adUnitId);
  static void StopBannerAutoRefresh(const std::string& adUnitId);
  /// Loads a new creative into a created banner; an uncreated id is logged and ignored.
  static void LoadBanner(const std::string& adUnitId);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static void DestroyBanner(const std::string& adUnitId);

  /// Medium rectangles (300x250), the same life as banners.
  static void CreateMRec(const std::string& adUnitId, MaxBannerPosition position);
  static void LoadMRec(const std::string& adUnitId);
  static void StartMRecAutoRefresh(const std::string& adUnitId);
  static void StopMRecAutoRefresh(const std::string& adUnitId);
  static void ShowMRec(const std::string& adUnitId);
  static void HideMRec(const std::string& adUnitId);
  static void DestroyMRec(const std::string& adUnitId);

  /// Full-screen formats: a load answers with OnAdLoadedEvent or OnAdLoadFailedEvent; a show of
  /// an ad that is not ready answers OnAdDisplayFailedEvent.
  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                               const std::string& customData = {});
  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                             const std::string& customData = {});
  static void LoadAppOpenAd(const std::string& adUnitId);
  static bool IsAppOpenAdReady(const std::string& adUnitId);
  static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                            const std::string& customData = {});

  /// Banner settings as last set, for tests and the journal: width (-1 = unset) and extras.
  static float BannerWidth(const std::string& adUnitId);
  static std::map<std::string, std::string> BannerExtraParameters(const std::string& adUnitId);
  /// Forgets every ad, setting and listener (a fresh engine run). Main thread.
  static void Reset();
};

}  // namespace tf
