#pragma once
// Stand-in for the AdMob plug-in: start-up with a status, a global request configuration, ad
// requests with extras, banner views, and interstitial, rewarded and app-open ad objects that
// are loaded by ad-unit id with a completion (an ad or an error) and then shown once.
//
// Loads answer after a latency on the stand-in's own thread and fill as configured; every
// impression raises the ad's paid event with a value in micros drawn from a range. Shows put
// an overlay on screen (ad_overlay_model.h). A banner view loaded with the extra
// "collapsible" comes up expanded and collapses after a while (full-screen opened / closed).
// Until RaiseAdEventsOnMainThread(false) the events are raised on the main thread at the start
// of the next frame; after it, on the stand-in's thread. Every call and answer goes into the
// journal under service "AdMob".
//
// Settings ("ads" section of content/services.json):
//   /ads/seed, /ads/fill      shared with the other ad network (defaults 1, 0.9)
//   /ads/admob/fill           fill rate of this network, over /ads/fill
//   /ads/admob/initSeconds    start-up latency (default 0.7)
//   /ads/admob/loadSeconds    load latency (default 1.0)
//   /ads/admob/microsMin, /ads/admob/microsMax  value of one impression (defaults 300, 15000)
//   /ads/admob/refreshSeconds a banner view loads a new creative after, if visible then (default 60)
//   /ads/admob/collapseSeconds  an expanded collapsible banner collapses after (default 3)
//   /ads/admob/collapsibleRate  share of collapsible requests filled by a collapsible creative (default 1)
//   /network/offline          every load fails with the network error

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/max_sdk.h"  // MaxEvent: the same listener list serves here

namespace tf {

template <class... A>
using AdmobEvent = MaxEvent<A...>;

struct AdmobAdError {
  int code = 0;
  std::string domain = "com.google.android.gms.ads";
  std::string message;
  const std::string& GetMessage() const { return message; }
};

/// Error codes the stand-in answers with.
struct AdmobErrorCode {
  static constexpr int InternalError = 0;
  static constexpr int NetworkError = 2;
  static constexpr int NoFill = 3;
  // Full-screen content errors.
  static constexpr int AdAlreadyUsed = 1;
  static constexpr int NotReady = 4;
  static constexpr int AnotherAdShowing = 5;
};

struct AdmobAdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode = "USD";
  int precision = 1;  // estimated
};

struct AdmobReward {
  std::string type = "coins";
  double amount = 1;
};

/// Unset leaves the decision to the network; the SDK sets both explicitly.
enum class AdmobTag { Unspecified, False, True };

struct AdmobRequestConfiguration {
  AdmobTag tagForChildDirectedTreatment = AdmobTag::Unspecified;
  AdmobTag tagForUnderAgeOfConsent = AdmobTag::Unspecified;
  std::vector<std::string> testDeviceIds;
};

struct AdmobAdRequest {
  std::map<std::string, std::string> extras;  // e.g. "npa" = "1", "collapsible" = "top"
  std::vector<std::string> keywords;
};

struct AdmobAdSize {
  static constexpr int FullWidth = -1;
  int width = 320;  // dp
  int height = 50;
  bool adaptive = false;
  /// The standard 320x50 banner.
  static AdmobAdSize Banner() { return {320, 50, false}; }
  /// The anchored adaptive size for the current orientation at `width` dp (FullWidth: the
  /// whole screen); its height follows the width as the real one does (50..90 dp).
  static AdmobAdSize AnchoredAdaptive(int width);
};

enum class AdmobAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdmobInitStatus {
  std::map<std::string, bool> adapterReady;  // adapter class name -> ready
};

class AdmobMobileAds {
 public:
  /// Starts AdMob; `onComplete` runs with the adapters' status after the start-up latency (on
  /// the thread chosen by RaiseAdEventsOnMainThread). A second call completes again at once.
  /// Any thread.
  static void Initialize(std::function<void(const AdmobInitStatus&)> onComplete);
  static bool IsInitialized();
  /// Installs the global request configuration used by every later request. Any thread.
  static void SetRequestConfiguration(const AdmobRequestConfiguration& configuration);
  static AdmobRequestConfiguration GetRequestConfiguration();
  /// iOS only on the device; recorded here. Any thread.
  static void SetiOSAppPauseOnBackground(bool pause);
  static bool IOSAppPauseOnBackground();
  /// false: events arrive on the stand-in's thread; true (the default): on the main thread at
  /// the start of the next frame. Any thread.
  static void RaiseAdEventsOnMainThread(bool onMainThread);
  /// Forgets every ad, setting and listener (a fresh engine run). Main thread.
  static void Reset();
};

enum class AdmobAppState { Background, Foreground };

/// The plug-in's app-state notifier: tells subscribers on the main thread when the app goes to
/// the background and comes back (from the engine's pause events).
class AdmobAppStateEventNotifier {
 public:
  /// Returns a token for Unsubscribe. Main thread.
  static int Subscribe(std::function<void(AdmobAppState)> handler);
  static void Unsubscribe(int token);
};

/// A banner view: created hidden-until-loaded at its position, shown as soon as a load fills
/// (as the real view does) unless hidden. A creative is paid for once, when it is first on
/// screen; a hidden view keeps its refresh schedule but fetches nothing until shown again.
/// Owned by the caller; events stop once destroyed.
class AdmobBannerView : public std::enable_shared_from_this<AdmobBannerView> {
 public:
  /// A view for `adUnitId`; nothing loads until LoadAd. Any thread.
  static std::shared_ptr<AdmobBannerView> Create(std::string adUnitId, AdmobAdSize size, AdmobAdPosition position);
  ~AdmobBannerView();
  /// Requests a creative; the loaded or failed event follows after the latency. Any thread.
  void LoadAd(const AdmobAdRequest& request);
  void Show();
  void Hide();
  /// Removes the view from the screen; later calls and pending answers are ignored.
  void Destroy();
  /// Whether the loaded creative is a collapsible one.
  bool IsCollapsible() const;
  const AdmobAdSize& size() const { return size_; }
  AdmobAdPosition position() const { return position_; }
  const std::string& adUnitId() const { return adUnitId_; }

  AdmobEvent<> OnBannerAdLoaded;
  AdmobEvent<AdmobAdError> OnBannerAdLoadFailed;
  AdmobEvent<AdmobAdValue> OnAdPaid;
  AdmobEvent<> OnAdClicked;
  AdmobEvent<> OnAdFullScreenContentOpened;  // a collapsible banner expanded
  AdmobEvent<> OnAdFullScreenContentClosed;  // ... and collapsed

 private:
  AdmobBannerView(std::string adUnitId, AdmobAdSize size, AdmobAdPosition position);
  void PayIfSeenLocked();
  void ScheduleRefreshLocked(std::uint64_t generation, const AdmobAdRequest& request);
  std::string adUnitId_;
  AdmobAdSize size_;
  AdmobAdPosition position_;
  std::uint64_t overlay_ = 0;
  // Touched under the stand-in's lock only.
  bool destroyed_ = false;
  bool loading_ = false;
  bool loaded_ = false;
  bool visible_ = true;
  bool collapsible_ = false;
  bool impressionPending_ = false;  // the loaded creative has not been on screen yet
  std::uint64_t generation_ = 0;
};

enum class AdmobFullScreenKind { Interstitial, Rewarded, AppOpen };

/// The shared life of the three full-screen ad objects: loaded once, shown once.
class AdmobFullScreenAd : public std::enable_shared_from_this<AdmobFullScreenAd> {
 public:
  virtual ~AdmobFullScreenAd() = default;
  /// Whether Show would put the ad on screen (loaded, not shown yet, not destroyed). Any thread.
  bool CanShowAd() const;
  /// Stops every event of this ad; a destroyed ad cannot be shown. Any thread.
  void Destroy();
  const std::string& adUnitId() const { return adUnitId_; }

  AdmobEvent<AdmobAdValue> OnAdPaid;
  AdmobEvent<> OnAdImpressionRecorded;
  AdmobEvent<> OnAdClicked;
  AdmobEvent<> OnAdFullScreenContentOpened;
  AdmobEvent<> OnAdFullScreenContentClosed;
  AdmobEvent<AdmobAdError> OnAdFullScreenContentFailed;

 protected:
  AdmobFullScreenAd(AdmobFullScreenKind kind, std::string adUnitId) : kind_(kind), adUnitId_(std::move(adUnitId)) {}
  void ShowWith(std::function<void(const AdmobReward&)> onReward);
  static void LoadInto(std::shared_ptr<AdmobFullScreenAd> ad, const AdmobAdRequest& request,
                       std::function<void(std::shared_ptr<AdmobFullScreenAd>, std::optional<AdmobAdError>)> done);

 private:
  AdmobFullScreenKind kind_;
  std::string adUnitId_;
  // Touched under the stand-in's lock only.
  bool loaded_ = false;
  bool used_ = false;
  bool destroyed_ = false;
};

class AdmobInterstitialAd : public AdmobFullScreenAd {
 public:
  using LoadFn = std::function<void(std::shared_ptr<AdmobInterstitialAd>, std::optional<AdmobAdError>)>;
  /// Loads an ad for `adUnitId`; `done` gets the ad, or null and the error. Any thread.
  static void Load(const std::string& adUnitId, const AdmobAdRequest& request, LoadFn done);
  /// Puts the ad on screen; a failure raises OnAdFullScreenContentFailed. Any thread.
  void Show() { ShowWith({}); }

 private:
  explicit AdmobInterstitialAd(std::string id) : AdmobFullScreenAd(AdmobFullScreenKind::Interstitial, std::move(id)) {}
};

class AdmobRewardedAd : public AdmobFullScreenAd {
 public:
  using LoadFn = std::function<void(std::shared_ptr<AdmobRewardedAd>, std::optional<AdmobAdError>)>;
  static void Load(const std::string& adUnitId, const AdmobAdRequest& request, LoadFn done);
  /// Puts the ad on screen; `onReward` runs (event thread) only when it was watched to the end.
  void Show(std::function<void(const AdmobReward&)> onReward) { ShowWith(std::move(onReward)); }

 private:
  explicit AdmobRewardedAd(std::string id) : AdmobFullScreenAd(AdmobFullScreenKind::Rewarded, std::move(id)) {}
};

class AdmobAppOpenAd : public AdmobFullScreenAd {
 public:
  using LoadFn = std::function<void(std::shared_ptr<AdmobAppOpenAd>, std::optional<AdmobAdError>)>;
  static void Load(const std::string& adUnitId, const AdmobAdRequest& request, LoadFn done);
  void Show() { ShowWith({}); }

 private:
  explicit AdmobAppOpenAd(std::string id) : AdmobFullScreenAd(AdmobFullScreenKind::AppOpen, std::move(id)) {}
};

}  // namespace tf
