/*
 * Turns each ad request of the game into a walk over the initialised networks, in which the first
 * unit that has an ad takes the request. Initialize builds the network list that the walks use;
 * while no network has started they find nothing, and a request ends without an ad. Interstitials
 * and app-open ads also wait for a deadline in game time, and showing an interstitial or a
 * rewarded video moves both deadlines. The units call back into the manager from their own events,
 * often inside a call the manager made, so the shared lock has to be recursive. The facade
 * functions at the end forward here and announce the banner wish.
 */
#include "sdk/ads/ads_manager.h"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/application.h"
#include "platform/engine/time.h"
#include "sdk/ads/admob/ad_network_admob.h"
#include "sdk/ads/admob/admob_units.h"
#include "sdk/ads/applovin/ad_network_applovin.h"
#include "sdk/ads/applovin/applovin_units.h"
#include "sdk/core/message.h"
#include "sdk/core/mobile_toast.h"
#include "sdk/core/monetization_constants.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"

namespace Monetization {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Unit callbacks (clicks, an app-open shown on load) move the app-open gate from the networks'
// threads, so "now" is the frame's published time rather than the main thread's own clock.
float Now() { return static_cast<float>(tf::Time::timeAnyThread()); }
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Each initialised network in priority order, with its unit of type T (skipped when absent).
template <class T, class Fn>
bool FirstInitialised(Fn&& fn) {
  // The index passed to `fn` is the place in adNetworks, skipped networks included: if the first
  // has not started and the second answers, `fn` gets 1.
  for (size_t i = 0; i < AdsManager::adNetworks.size(); ++i) {
    auto& network = AdsManager::adNetworks[i];
    if (!network->IsInitialized()) continue;
    T* unit = nullptr;
    // The visitor steers the walk: true stops it at this network, false moves on. Visitors that
    // must reach all started networks, such as the one in HideBanner, therefore return false every
    // time.
    if (network->TryGetAdType<T>(unit) && fn(*unit, i)) return true;
  }
  return false;
}

}  // namespace

// Read afresh on each call, so a changed remote value counts from the next ExtendInterstitialTime
// and leaves a deadline already set as it is.
int AdsManager::NextInterstitialDelay() { return MonetizationLinks::Remote().NextInterstitialDelay(); }

void AdsManager::Initialize(const AdUnitsConfiguration& adUnits) {
  Lock lock(AdsLock());
  Message::Log(Tag::SDK, "Initializing Ads");
  flag = false;
  TestAds = adUnits.TestAds;

  std::vector<std::unique_ptr<AdUnit>> max;
  max.push_back(std::make_unique<ApplovinInterstitial>());
  max.push_back(std::make_unique<ApplovinRewarded>());
  max.push_back(std::make_unique<ApplovinAppopen>());
  max.push_back(std::make_unique<ApplovinBanner>());
  max.push_back(std::make_unique<ApplovinMRec>());
  std::vector<std::unique_ptr<AdUnit>> admob;
  admob.push_back(std::make_unique<AdmobInterstitial>());
  admob.push_back(std::make_unique<AdmobRewarded>());
  admob.push_back(std::make_unique<AdmobAppOpen>());
  admob.push_back(std::make_unique<AdmobBanner>());

  adNetworks.clear();
  // The order of these two calls is the priority: index 0 is asked first, so AdMob serves only
  // what MAX cannot.
  adNetworks.push_back(std::make_unique<AdNetworkController>(std::move(max), std::make_unique<AdNetworkAppLovin>(), adUnits.Applovin));
  adNetworks.push_back(std::make_unique<AdNetworkController>(
      std::move(admob), std::make_unique<AdNetworkAdmob>(), TestAds ? MonetizationConstants::GetAdmobTestAds() : adUnits.Admob));

  // Positions go in before the networks start, because a unit's own Initialize may create its
  // banner at once from these settings, as the MAX one does.
  for (auto& network : adNetworks)
    for (auto& unit : network->adUnits) {
      if (auto* banner = dynamic_cast<BannerAdUnit*>(unit.get())) banner->SetBannerPosition(adUnits.BannerSettings);
      if (auto* mrec = dynamic_cast<MRecAdUnit*>(unit.get())) mrec->SetMRecPosition(adUnits.BannerSettings);
    }
  // Also needed before the start: the MAX app-open unit reads this setting in its loaded event,
  // which can come soon after the network is up.
  ShowAppOpenOnLoad(adUnits.ShowAppopenOnLoad);
  BannerShowingMayHaveChanged();  // none of the new networks has started yet
  for (auto& network : adNetworks) network->Initialize();
  // Opens with a full cooldown, so the first interstitial waits too: with a delay of 30 and now at
  // 3, none is ready until after 33.
  ExtendInterstitialTime();
}

void AdsManager::ExtendInterstitialTime() {
  Lock lock(AdsLock());
  // The deadline is replaced, not added to: with a delay of 30, calls at 100 and 105 leave 135,
  // not 160.
  InterstitialTimer = Now() + NextInterstitialDelay();
}

void AdsManager::ExtendAppOpenTime() {
  Lock lock(AdsLock());
  AppOpenTimer = Now() + NextAppOpenDelay;
}

void AdsManager::DelayInterstitialAndAppOpenTime() {
  ExtendInterstitialTime();
  ExtendAppOpenTime();
}

bool AdsManager::ReadyForNextInterstitial() {
  Lock lock(AdsLock());
  float now = Now();
  // The clamp serves the log line only; readiness compares the raw values. With the timer at 50,
  // now at 62 logs 0.00 and is ready, while now at exactly 50 logs 0.00 and is not.
  float left = std::clamp(InterstitialTimer - now, 0.0f, 1000.0f);
  bool ready = now > InterstitialTimer;
  Message::Log(Tag::SDK, fmt::format("ReadyForNextInterstitial : {}, TimeLeft : {:.2f}", TrueFalse(ready), left));
  return ready;
}

void AdsManager::ShowBanner() {
  Lock lock(AdsLock());
  // The wish is stored before any network is asked. If none has a banner yet, the MAX unit's
  // loaded event finds the wish set and calls this method again.
  BannerStatus = true;
  Message::Log(Tag::SDK, "BannerStatus = True");
  BannerAdUnit* chosen = nullptr;
  FirstInitialised<BannerAdUnit>([&](BannerAdUnit& unit, size_t) {
    // Asking has a side effect in the MAX unit: without a banner it starts a load and answers
    // false, so the next network can fill in meanwhile.
    if (!unit.HasBanner()) return false;
    chosen = &unit;
    return true;
  });
  if (!chosen) return;
  // The others are hidden before the chosen one shows, so two networks' banners do not overlap.
  // This matters when AdMob's banner is up and MAX's finishes loading: MAX is now chosen and takes
  // over.
  for (auto& network : adNetworks) {
    BannerAdUnit* unit = nullptr;
    if (network->TryGetAdType<BannerAdUnit>(unit) && unit != chosen) unit->HideBanner();
  }
  chosen->ShowBanner();
}

void AdsManager::BannerShowingMayHaveChanged() {
  Lock lock(AdsLock());
  // Worked out from the units instead of being passed in, since one banner going down says nothing
  // about the other network's.
  const bool showing =
      FirstInitialised<BannerAdUnit>([](BannerAdUnit& unit, size_t) { return unit.IsBannerActive(); });
  bannerShowing_.store(showing, std::memory_order_release);
}

void AdsManager::HideBanner() {
  Lock lock(AdsLock());
  // Clearing the wish matters even with no banner up: a MAX banner that finishes loading later
  // reads it and stays hidden.
  BannerStatus = false;
  Message::LogWarning(Tag::SDK, "HideBanner, Status = false");
  FirstInitialised<BannerAdUnit>([](BannerAdUnit& unit, size_t) {
    if (unit.IsBannerActive()) unit.HideBanner();
    return false;
  });
}

void AdsManager::DestroyBanner() {
  Lock lock(AdsLock());
  BannerStatus = false;
  Message::LogWarning(Tag::SDK, "DestroyBanner, Status = false");
  FirstInitialised<BannerAdUnit>([](BannerAdUnit& unit, size_t) {
    if (unit.IsBannerActive()) unit.DestroyBanner();
    return false;
  });
}

void AdsManager::ShowMRec() {
  Lock lock(AdsLock());
  MRecStatus = true;
  FirstInitialised<MRecAdUnit>([](MRecAdUnit& unit, size_t) {
    if (!unit.HasMRec()) return false;
    unit.ShowMRec();
    return true;
  });
}

void AdsManager::HideMRec() {
  Lock lock(AdsLock());
  MRecStatus = false;
  FirstInitialised<MRecAdUnit>([](MRecAdUnit& unit, size_t) {
    unit.HideMRec();
    return false;
  });
}

void AdsManager::DestroyMRec() {
  Lock lock(AdsLock());
  MRecStatus = false;
  FirstInitialised<MRecAdUnit>([](MRecAdUnit& unit, size_t) {
    unit.DestroyMRec();
    return false;
  });
}

void AdsManager::HideAllBanners() {
  Lock lock(AdsLock());
  // Both wishes are saved first because HideBanner and HideMRec clear them. With only a banner
  // wanted, the saved pair is true and false, and ResumeAllBanners brings back just the banner.
  BannerWasActive = BannerStatus;
  MRecWasActive = MRecStatus;
  if (BannerWasActive) HideBanner();
  if (MRecWasActive) HideMRec();
}

void AdsManager::ResumeAllBanners() {
  Lock lock(AdsLock());
  if (BannerWasActive) ShowBanner();
  if (MRecWasActive) ShowMRec();
}

bool AdsManager::HasInterstitial() {
  Lock lock(AdsLock());
  if (!ReadyForNextInterstitial()) return false;
  // Passing false makes this a pure question; ShowInterstitial passes true, so that a network with
  // nothing ready starts loading.
  return FirstInitialised<IntersitialAdUnit>([](IntersitialAdUnit& unit, size_t) { return unit.HasInterstitial(false); });
}

void AdsManager::ShowInterstitial(const std::string& placementName) {
  Lock lock(AdsLock());
  if (!ReadyForNextInterstitial()) return;
  FirstInitialised<IntersitialAdUnit>([&](IntersitialAdUnit& unit, size_t index) {
    if (!unit.HasInterstitial(true)) return false;
    // Sends the event for the first interstitial after Initialize only; its index tells which
    // network in the priority order filled it.
    if (!flag) {
      flag = true;
      MonetizationLinks::Analytics().SendAppMetricaEvent(
          "Extras", nlohmann::json{{"FirstInterstitialNetworkIndex", std::to_string(index)}}.dump());
    }
    // Both deadlines move before the ad opens, so returning from it does not meet an app-open ad
    // straight away. At 100 with a remote delay of 30, they become 130 and 110.
    DelayInterstitialAndAppOpenTime();
    unit.ShowInterstitial(placementName);
    return true;
  });
}

bool AdsManager::HasRewardedAd() {
  Lock lock(AdsLock());
  return FirstInitialised<RewardedAdUnit>([](RewardedAdUnit& unit, size_t) { return unit.HasRewarded(false); });
}

void AdsManager::ShowRewarded(const std::string& placementName, std::function<void()> UserReward) {
  Lock lock(AdsLock());
  // Offline, no network is asked, neither deadline moves and the reward callback is not run.
  if (!MonetizationLinks::Internet().InternetAvailable()) {
    MobileToast::Show("Sorry, No Internet Connection!", true);
    return;
  }
  if (AdsReporting::MarkShowReward) AdsReporting::MarkShowReward();
  bool shown = FirstInitialised<RewardedAdUnit>([&](RewardedAdUnit& unit, size_t) {
    if (!unit.HasRewarded(true)) return false;
    DelayInterstitialAndAppOpenTime();
    unit.ShowRewarded(placementName, UserReward);
    return true;
  });
  // `shown` means that a unit was given the request, not that the video was watched to its end.
  if (!shown) MobileToast::Show("Video Ad not Available!", false);
}

void AdsManager::ShowAppOpen() {
  Lock lock(AdsLock());
  float now = Now();
  float left = std::clamp(AppOpenTimer - now, 0.0f, static_cast<float>(NextAppOpenDelay));
  bool ready = now > AppOpenTimer;
  Message::Log(Tag::SDK, fmt::format("AppOpen Left: {:.2f}s, isReady: {}", left, TrueFalse(ready)));
  if (!ready) return;
  // The cooldown restarts before any unit is asked, so an attempt that finds no ad uses it up as
  // well; the units asked may load one in the meantime.
  ExtendAppOpenTime();
  FirstInitialised<AppOpenAdUnit>([](AppOpenAdUnit& unit, size_t) {
    if (!unit.HasAppOpen(true)) return false;
    unit.ShowAppOpen("on_app_pause");
    return true;
  });
}

void AdsManager::ShowAppOpenOnLoad(bool value) {
  Lock lock(AdsLock());
  if (tf::Application::isEditor() || !MonetizationPreferences::HasUserConsent.Get() ||
      MonetizationPreferences::SessionCount.Get() == 1)
    return;
  Message::Log(Tag::SDK, std::string("ShowAppOpenOnLoad : ") + TrueFalse(value));
  // Walks the whole list instead of using FirstInitialised, because Initialize calls this before
  // any network has started.
  for (auto& network : adNetworks) {
    AppOpenAdUnit* unit = nullptr;
    if (network->TryGetAdType<AppOpenAdUnit>(unit)) unit->ShowAppopenOnLoad(value);
  }
}

void AdsManager::Reset() {
  Lock lock(AdsLock());
  adNetworks.clear();
  TestAds = BannerStatus = MRecStatus = BannerWasActive = MRecWasActive = flag = false;
  bannerShowing_.store(false, std::memory_order_release);
  InterstitialTimer = 0;
  // Same value as the field's initialiser: app-open ads stay closed for the first ten seconds of
  // game time.
  AppOpenTimer = 10;
}

// ---- the facade's side ----

Notification<bool>& MonetizationServices::Ads::OnBannerVisible() {
  static Notification<bool> notification;
  return notification;
}
void MonetizationServices::Ads::ShowBanner() {
  AdsManager::ShowBanner();
  // Raised after the manager has released its lock, so subscribers do not run under it unless the
  // caller holds it.
  OnBannerVisible().Invoke(true);
}
void MonetizationServices::Ads::HideBanner() {
  AdsManager::HideBanner();
  OnBannerVisible().Invoke(false);
}
void MonetizationServices::Ads::DestroyBanner() { AdsManager::DestroyBanner(); }
bool MonetizationServices::Ads::HasInterstitial() { return AdsManager::HasInterstitial(); }
void MonetizationServices::Ads::ShowInterstitial(const std::string& placementName) { AdsManager::ShowInterstitial(placementName); }
void MonetizationServices::Ads::ExtendAppOpenTime() { AdsManager::ExtendAppOpenTime(); }
void MonetizationServices::Ads::ExtendInterstitialTime() { AdsManager::ExtendInterstitialTime(); }
bool MonetizationServices::Ads::HasRewarded() { return AdsManager::HasRewardedAd(); }
void MonetizationServices::Ads::ShowRewarded(std::function<void()> onRewarded, const std::string& placementName) {
  AdsManager::ShowRewarded(placementName, std::move(onRewarded));
}

}  // namespace Monetization
