/*
 * Wraps each MAX ad format in a unit that loads, shows and reports its ads. Each Initialize stores
 * the id, subscribes to the format's events and only then starts the first load, so no result can
 * arrive unheard. After that the events drive the units: a closed full-screen ad loads its
 * successor, and a loaded banner or rectangle is shown or hidden by the manager's current wish.
 * Handlers and game calls share the units' fields under AdsLock, which is taken again freely as
 * units and manager call each other.
 */
#include "sdk/ads/applovin/applovin_units.h"

#include <algorithm>
#include <cmath>

#include "sdk/ads/ads_manager.h"
#include "sdk/core/message.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using tf::MaxAdInfo;
using tf::MaxErrorInfo;
using tf::MaxSdk;
using tf::MaxSdkCallbacks;

void Report(AdFormat format, const MaxAdInfo& info, const std::string& placement) {
  AdsReporting::Report(AdRevenueInfo(format, AdPlatforms::APPLOVIN, info.networkName, info.adUnitIdentifier, "USD",
                                     info.revenue, placement));
}

// Only the events of this unit's id concern it: the notifications are global per format.
template <class Fn>
auto Mine(const std::string& id, Fn fn) {
  // The id is captured by value, so the filter does not depend on the caller's string. The id is
  // dropped and the other arguments are passed on, which lets one helper serve events of different
  // shapes: the reward event's handler gets two arguments, a load event's one.
  return [id, fn](const std::string& adUnitId, auto&&... rest) {
    if (adUnitId == id) fn(rest...);
  };
}

}  // namespace

tf::MaxBannerPosition MaxPosition(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top: return tf::MaxBannerPosition::TopCenter;
    case BannerPosition::TopLeft: return tf::MaxBannerPosition::TopLeft;
    case BannerPosition::TopRight: return tf::MaxBannerPosition::TopRight;
    case BannerPosition::Bottom: return tf::MaxBannerPosition::BottomCenter;
    case BannerPosition::BottomLeft: return tf::MaxBannerPosition::BottomLeft;
    case BannerPosition::BottomRight: return tf::MaxBannerPosition::BottomRight;
    case BannerPosition::Center: return tf::MaxBannerPosition::Centered;
    default: return tf::MaxBannerPosition::BottomCenter;
  }
}

const char* AutoRefreshName(ApplovinBanner::AutoRefresh value) {
  switch (value) {
    case ApplovinBanner::AutoRefresh::Enabled: return "Enabled";
    case ApplovinBanner::AutoRefresh::Disabled: return "Disabled";
    default: return "NotSet";
  }
}

// ---- banner ----

void ApplovinBanner::Initialize(const std::string& id) {
  Lock lock(AdsLock());
  adUnitId = id;
  auto& events = MaxSdkCallbacks::Banner;
  events.OnAdLoadedEvent.Add(Mine(id, [this](const MaxAdInfo&) {
    Lock lock(AdsLock());
    isLoading = false;
    // Must be set before the manager is called: its ShowBanner asks HasBanner, and a false there
    // would pass over the banner that has just loaded.
    hasBanner = true;
    Message::Log(Tag::Applovin, "BANNER IS LOADED");
    SetBannerAutoRefreshStatus(AutoRefresh::Enabled);
    // Goes through the manager instead of this unit's own ShowBanner, so that the network priority
    // holds and another network's banner is taken down.
    if (AdsManager::BannerStatus) AdsManager::ShowBanner();
    else HideBanner();
  }));
  events.OnAdLoadFailedEvent.Add(Mine(id, [this](const MaxErrorInfo& error) {
    Lock lock(AdsLock());
    isLoading = hasBanner = false;
    SetBannerActive(false);
    SetBannerAutoRefreshStatus(AutoRefresh::Disabled);
    HideBanner();
    Message::LogError(Tag::Applovin, "BANNER FAILED TO LOAD : " + error.message);
    // If a banner is still wanted, the manager chooses again; this unit now answers false, so
    // another network's loaded banner can take its place.
    if (AdsManager::BannerStatus) AdsManager::ShowBanner();
  }));
  events.OnAdRevenuePaidEvent.Add(Mine(id, [](const MaxAdInfo& info) { Report(AdFormat::Banner, info, "adaptive"); }));
  // A click can take the player out of the app. Moving the app-open deadline keeps an app-open ad
  // from greeting a quick return.
  events.OnAdClickedEvent.Add(Mine(id, [](const MaxAdInfo&) { AdsManager::ExtendAppOpenTime(); }));
  CreateBanner();
}

void ApplovinBanner::CreateBanner() {
  Lock lock(AdsLock());
  MaxSdk::CreateBanner(adUnitId, MaxPosition(bannerInfo.BannerPosition));
  if (bannerInfo.bannerSize == BannerSize::Simple_320x50) MaxSdk::SetBannerWidth(adUnitId, 320);
  else if (bannerInfo.bannerSize == BannerSize::Adaptive) MaxSdk::SetBannerExtraParameter(adUnitId, "adaptive_banner", "true");
  SetBannerAutoRefreshStatus(AutoRefresh::Enabled);
  Message::Log(Tag::Applovin, "BANNER IS CREATED & LOADING, SIZE : " + BannerSizeName(bannerInfo.bannerSize) +
                                  ", Position : " + BannerPositionName(bannerInfo.BannerPosition));
  // Creating the banner already starts its load, so LoadBanner must refuse until a result arrives.
  // The lock is still held here, so a loaded event on another thread cannot clear the flag before
  // it is set.
  isLoading = true;
}

void ApplovinBanner::SetBannerAutoRefreshStatus(AutoRefresh value) {
  Lock lock(AdsLock());
  // Repeats of the current state are dropped, but while the status is NotSet the call goes
  // through, so the first one reaches the SDK.
  if (refreshStatus != AutoRefresh::NotSet && refreshStatus == value) return;
  refreshStatus = value;
  Message::LogWarning(Tag::Applovin, std::string("BANNER REFRESH : ") + AutoRefreshName(value));
  if (value == AutoRefresh::Enabled) MaxSdk::StartBannerAutoRefresh(adUnitId);
  else MaxSdk::StopBannerAutoRefresh(adUnitId);
}

bool ApplovinBanner::HasBanner() {
  Lock lock(AdsLock());
  // The answer is the state before the load request. A caller that gets false has thereby started
  // a load, unless one is running, and learns of the result through the loaded event.
  bool had = hasBanner;
  if (!hasBanner) LoadBanner();
  return had;
}

void ApplovinBanner::LoadBanner() {
  Lock lock(AdsLock());
  // The loaded and failed events clear this flag; until then further requests are dropped, so
  // repeated HasBanner calls do not pile up loads.
  if (isLoading) {
    Message::LogWarning(Tag::Applovin, "BANNER IS ALREADY LOADING");
    return;
  }
  isLoading = true;
  Message::LogWarning(Tag::Applovin, "BANNER IS LOADING");
  MaxSdk::LoadBanner(adUnitId);
}

void ApplovinBanner::ShowBanner() {
  Lock lock(AdsLock());
  Message::Log(Tag::Applovin, "BANNER IS SHOWING");
  SetBannerActive(true);
  MaxSdk::ShowBanner(adUnitId);
}

void ApplovinBanner::HideBanner() {
  Lock lock(AdsLock());
  Message::Log(Tag::Applovin, "BANNER IS HIDDEN");
  SetBannerActive(false);
  MaxSdk::HideBanner(adUnitId);
}

void ApplovinBanner::DestroyBanner() {
  Message::Log(Tag::Applovin, "BANNER IS DESTROYED");
  // hasBanner is untouched, so a later ShowBanner can pick this unit at once without a new load.
  HideBanner();  // the MAX banner itself stays for the next show
}

bool ApplovinBanner::IsBannerActive() {
  Lock lock(AdsLock());
  return _isBannerActive;
}

// ---- interstitial ----

void ApplovinInterstitial::Initialize(const std::string& id) {
  Lock lock(AdsLock());
  adUnitId = id;
  // An empty id leaves the unit idle: nothing is subscribed, and the same check in
  // LoadInterstitial and HasInterstitial keeps the id from the SDK.
  if (id.empty()) return;
  auto& events = MaxSdkCallbacks::Interstitial;
  events.OnAdLoadedEvent.Add(Mine(id, [this](const MaxAdInfo&) {
    Lock lock(AdsLock());
    retryAttempt = 0;
  }));
  events.OnAdLoadFailedEvent.Add(Mine(id, [this](const MaxErrorInfo&) {
    Lock lock(AdsLock());
    ++retryAttempt;
    // The wait doubles with each failure in a row and levels off at the sixth: 2, 4, 8, 16, 32,
    // then 64 seconds. A successful load sets the count back to 0, so the next failure waits 2
    // again.
    float delay = std::pow(2.0f, static_cast<float>(std::min(6, retryAttempt)));
    DelayedActionManager::Add([this] { LoadInterstitial(); }, delay, true);
  }));
  events.OnAdHiddenEvent.Add(Mine(id, [this](const MaxAdInfo&) { LoadInterstitial(); }));
  events.OnAdRevenuePaidEvent.Add(Mine(id, [this](const MaxAdInfo& info) {
    // The placement is written by ShowInterstitial on the game's side and read here on MAX's
    // thread, so the read needs the lock.
    Lock lock(AdsLock());
    Report(AdFormat::Interstitial, info, placementName);
  }));
  LoadInterstitial();
}

void ApplovinInterstitial::LoadInterstitial() {
  Lock lock(AdsLock());
  if (!adUnitId.empty()) MaxSdk::LoadInterstitial(adUnitId);
}

bool ApplovinInterstitial::HasInterstitial(bool doRequest) {
  Lock lock(AdsLock());
  if (adUnitId.empty()) return false;
  bool ready = MaxSdk::IsInterstitialReady(adUnitId);
  // The load cannot help this call, which still returns false; it prepares an ad for a later one.
  if (!ready && doRequest) LoadInterstitial();
  return ready;
}

void ApplovinInterstitial::ShowInterstitial(const std::string& placement) {
  Lock lock(AdsLock());
  // Stored before the ad opens, because the paid event reports under this name.
  placementName = placement;
  MaxSdk::ShowInterstitial(adUnitId, placement);
}

// ---- rewarded ----

void ApplovinRewarded::Initialize(const std::string& id) {
  Lock lock(AdsLock());
  adUnitId = id;
  if (id.empty()) return;
  auto& events = MaxSdkCallbacks::Rewarded;
  events.OnAdHiddenEvent.Add(Mine(id, [this](const MaxAdInfo&) { LoadRewarded(); }));
  events.OnAdLoadFailedEvent.Add(Mine(id, [this](const MaxErrorInfo&) {
    Lock lock(AdsLock());
    // Allows one automatic retry for each time HasRewarded finds an ad ready. If a load fails, it
    // is tried again after 2 seconds; if that fails too, nothing more is scheduled, and the next
    // load comes from HasRewarded(true).
    if (!requestAdOnFail) return;
    requestAdOnFail = false;
    DelayedActionManager::Add([this] { LoadRewarded(); }, 2.0f, true);
  }));
  events.OnAdRevenuePaidEvent.Add(Mine(id, [this](const MaxAdInfo& info) {
    Lock lock(AdsLock());
    Report(AdFormat::Rewarded, info, placementName);
  }));
  events.OnAdReceivedRewardEvent.Add(Mine(id, [this](const tf::MaxReward&, const MaxAdInfo&) {
    // The callback is read when the action runs: a later ShowRewarded may have replaced it.
    ThreadDispatcher::Enqueue([this] {
      std::function<void()> reward;
      {
        Lock lock(AdsLock());
        // Copied under the lock and called after its release: the game's reward code does not run
        // holding AdsLock, and a ShowRewarded inside it can replace the stored callback without
        // touching the running copy.
        reward = onRewardComplete;
      }
      if (reward) reward();
    });
  }));
  LoadRewarded();
}

void ApplovinRewarded::LoadRewarded() {
  Lock lock(AdsLock());
  if (!adUnitId.empty()) MaxSdk::LoadRewardedAd(adUnitId);
}

bool ApplovinRewarded::HasRewarded(bool doRequest) {
  Lock lock(AdsLock());
  if (adUnitId.empty()) return false;
  bool ready = MaxSdk::IsRewardedAdReady(adUnitId);
  // A ready ad re-arms the single retry that the failed event uses up.
  if (ready) requestAdOnFail = true;
  else if (doRequest) LoadRewarded();
  return ready;
}

void ApplovinRewarded::ShowRewarded(const std::string& placement, std::function<void()> onRewardedCallback) {
  Lock lock(AdsLock());
  placementName = placement;
  onRewardComplete = std::move(onRewardedCallback);
  MaxSdk::ShowRewardedAd(adUnitId, placement);
}

// ---- app-open ----

void ApplovinAppopen::Initialize(const std::string& id) {
  Lock lock(AdsLock());
  adUnitId = id;
  if (id.empty()) return;
  auto& events = MaxSdkCallbacks::AppOpen;
  events.OnAdLoadedEvent.Add(Mine(id, [this](const MaxAdInfo&) {
    Lock lock(AdsLock());
    if (!showAppOpenOnLoad) return;
    // Turned off through the manager, which clears it on the other networks' units too, so an
    // app-open ad that loads second does not show itself as well.
    AdsManager::ShowAppOpenOnLoad(false);
    // This show bypasses the gate in AdsManager::ShowAppOpen, so the deadline is moved by hand to
    // keep a second ad from following at once.
    AdsManager::ExtendAppOpenTime();
    ShowAppOpen("on_first_load");
  }));
  events.OnAdHiddenEvent.Add(Mine(id, [this](const MaxAdInfo&) {
    Lock lock(AdsLock());
    Message::Log(Tag::Applovin, "Appopen Closed");
    AdsManager::ResumeAllBanners();
    // Has to come before LoadAppOpen, which does nothing while the ad counts as visible; in the
    // other order no new ad would be requested here.
    isAppOpenVisible = false;
    LoadAppOpen();
  }));
  events.OnAdDisplayedEvent.Add(Mine(id, [this](const MaxAdInfo&) {
    Lock lock(AdsLock());
    isAppOpenVisible = true;
  }));
  events.OnAdRevenuePaidEvent.Add(Mine(id, [this](const MaxAdInfo& info) {
    Lock lock(AdsLock());
    Report(AdFormat::AppOpen, info, placementName);
  }));
  LoadAppOpen();
}

void ApplovinAppopen::LoadAppOpen() {
  Lock lock(AdsLock());
  if (!adUnitId.empty() && !isAppOpenVisible) MaxSdk::LoadAppOpenAd(adUnitId);
}

bool ApplovinAppopen::HasAppOpen(bool doRequest) {
  Lock lock(AdsLock());
  // While an app-open ad is on screen the unit claims to have none, so a second one cannot be
  // started over it.
  if (adUnitId.empty() || isAppOpenVisible) return false;
  bool ready = MaxSdk::IsAppOpenAdReady(adUnitId);
  if (!ready && doRequest) LoadAppOpen();
  return ready;
}

void ApplovinAppopen::ShowAppOpen(const std::string& placement) {
  Lock lock(AdsLock());
  placementName = placement;
  // Saves and hides the banners before the ad covers the screen; the hidden event above brings
  // them back.
  AdsManager::HideAllBanners();
  MaxSdk::ShowAppOpenAd(adUnitId, placement);
  Message::Log(Tag::Applovin, "Appopen Showed: " + placement);
}

// ---- medium rectangle ----

void ApplovinMRec::Initialize(const std::string& id) {
  Lock lock(AdsLock());
  adUnitId = id;
  if (id.empty()) return;
  auto& events = MaxSdkCallbacks::MRec;
  events.OnAdLoadedEvent.Add(Mine(id, [this](const MaxAdInfo&) {
    Lock lock(AdsLock());
    isLoaded = true;
    // The rectangle may load long after ShowMRec was called, so the wish decides now: still
    // wanted, it appears; withdrawn meanwhile, it stays hidden.
    if (AdsManager::MRecStatus) ShowMRec();
    else HideMRec();
  }));
  events.OnAdLoadFailedEvent.Add(Mine(id, [this](const MaxErrorInfo&) {
    Lock lock(AdsLock());
    isLoaded = false;
    HideMRec();
  }));
  events.OnAdRevenuePaidEvent.Add(Mine(id, [](const MaxAdInfo& info) { Report(AdFormat::MRec, info, "none"); }));
  events.OnAdClickedEvent.Add(Mine(id, [](const MaxAdInfo&) { AdsManager::ExtendAppOpenTime(); }));
  LoadMRec();
}

bool ApplovinMRec::HasMRec() {
  Lock lock(AdsLock());
  if (adUnitId.empty()) return false;
  // Once created, the rectangle is left to MAX's auto refresh and this only reports whether it has
  // loaded. The first call creates it and returns false, and the loaded event does the showing.
  if (isCreated) return isLoaded;
  LoadMRec();
  return false;
}

void ApplovinMRec::LoadMRec() {
  Lock lock(AdsLock());
  // Guards against a second creation under the same id; DestroyMRec clears the flag and so permits
  // a new one.
  if (adUnitId.empty() || isCreated) return;
  MaxSdk::CreateMRec(adUnitId, MaxPosition(bannerInfo.MrecPosition));
  MaxSdk::StartMRecAutoRefresh(adUnitId);
  isCreated = true;
}

void ApplovinMRec::ShowMRec() {
  Lock lock(AdsLock());
  MaxSdk::ShowMRec(adUnitId);
}

void ApplovinMRec::HideMRec() {
  Lock lock(AdsLock());
  if (isCreated) MaxSdk::HideMRec(adUnitId);
}

void ApplovinMRec::DestroyMRec() {
  Lock lock(AdsLock());
  if (isCreated) {
    MaxSdk::StopMRecAutoRefresh(adUnitId);
    MaxSdk::DestroyMRec(adUnitId);
  }
  // Cleared together, so the next HasMRec creates the rectangle again instead of trusting a load
  // that belonged to the destroyed one.
  isLoaded = isCreated = false;
}

}  // namespace Monetization
