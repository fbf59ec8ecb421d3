/*
 * Simulates ad loading, showing and paying. Calls change flags under one lock, journal themselves
 * and post their answers to a single worker, which hands the resulting events to mainQueue for
 * delivery. AuctionLocked decides at answer time whether a load fills, and needs start-up to have
 * finished by then. Pending answers hold a banner view weakly, so dropping the last pointer ends
 * it, while a full-screen ad is held strongly until its answers have run. Functions whose names
 * end in Locked expect the caller to hold the mutex.
 */
#include "platform/services/admob_sdk.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/journal.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

constexpr const char* Service = "AdMob";

struct State {
  int init = 0;  // 0 not started, 1 starting, 2 started
  bool pauseOnBackground = false;
  AdmobRequestConfiguration configuration;
  // Empty until the first draw, which reads the seed from the settings.
  std::optional<tf::SplitMix64> rng;
};

// One lock for the stand-in's settings and for every ad object's flags: the objects are small
// and their answers arrive from the worker while the caller may be showing or destroying them.
std::recursive_mutex mutex;
State state;
MainThreadQueue mainQueue;

ServiceWorker& Worker() {
  static ServiceWorker worker(Service);
  return worker;
}

double Setting(const char* pointer, double fallback) { return ServiceSettings::Value<double>(pointer, fallback); }

// A stream of its own, so ad traffic repeats for a seed and leaves the game's Random untouched.
tf::SplitMix64& RandomLocked() {
  // The constant keeps this sequence apart from that of a generator seeded with the plain
  // /ads/seed.
  if (!state.rng) state.rng.emplace(ServiceSettings::Value<std::uint64_t>("/ads/seed", 1) ^ 0x41444D4F42534545ull);
  return *state.rng;
}
double UniformLocked() { return RandomLocked().Uniform(); }

void Deliver(std::function<void()> raise) { mainQueue.Deliver(std::move(raise)); }

// Whether a request fills; the error otherwise.
std::optional<AdmobAdError> AuctionLocked() {
  // This refusal and the next return before the draw, so they take nothing from the random stream.
  if (ServiceSettings::Offline()) return AdmobAdError{AdmobErrorCode::NetworkError, "com.google.android.gms.ads", "Network error."};
  // Tested when the answer is due, not when the load is requested. With the default latencies,
  // Initialize and LoadAd called together still work: start-up finishes at 0.7 s and the load
  // answers at 1.0 s.
  if (state.init != 2) return AdmobAdError{AdmobErrorCode::InternalError, "com.google.android.gms.ads", "Internal error: MobileAds not initialized."};
  // The network's own rate wins over the shared one. At 0.9 a draw of 0.42 fills and a draw of
  // 0.93 gives NoFill.
  double fill = ServiceSettings::Value<double>("/ads/admob/fill", ServiceSettings::Value<double>("/ads/fill", 0.9));
  if (UniformLocked() >= fill) return AdmobAdError{AdmobErrorCode::NoFill, "com.google.android.gms.ads", "No fill."};
  return std::nullopt;
}

AdmobAdValue DrawValueLocked() {
  // With the defaults a draw of 0.5 gives 300 + 14700 * 0.5 = 7650 micros, or 0.00765 USD. The
  // cast drops any fraction.
  double lo = Setting("/ads/admob/microsMin", 300), hi = Setting("/ads/admob/microsMax", 15000);
  return {static_cast<std::int64_t>(lo + (hi - lo) * UniformLocked()), "USD", 1};
}

const char* KindName(AdmobFullScreenKind kind) {
  switch (kind) {
    case AdmobFullScreenKind::Interstitial: return "Interstitial";
    case AdmobFullScreenKind::Rewarded: return "Rewarded";
    default: return "AppOpen";
  }
}

AdOverlayAnchor Anchor(AdmobAdPosition p) {
  switch (p) {
    case AdmobAdPosition::Top: return AdOverlayAnchor::TopCenter;
    case AdmobAdPosition::TopLeft: return AdOverlayAnchor::TopLeft;
    case AdmobAdPosition::TopRight: return AdOverlayAnchor::TopRight;
    case AdmobAdPosition::Center: return AdOverlayAnchor::Center;
    case AdmobAdPosition::BottomLeft: return AdOverlayAnchor::BottomLeft;
    case AdmobAdPosition::BottomRight: return AdOverlayAnchor::BottomRight;
    // Bottom has no case of its own and lands here.
    default: return AdOverlayAnchor::BottomCenter;
  }
}

nlohmann::json RequestJson(const AdmobAdRequest& request) {
  // Starts as an object so that a request without extras is journalled as {} and not null.
  // Keywords are left out.
  nlohmann::json extras = nlohmann::json::object();
  for (const auto& [k, v] : request.extras) extras[k] = v;
  return extras;
}

class AdmobModule : public EngineModule {
 public:
  AdmobModule() : EngineModule(-899, PhasesOf<AdmobModule>()) { mainQueue.WakeOnDelivery(*this); }
  // Resetting at both ends keeps one engine run's settings and place in the random stream out of
  // the next.
  void Startup() override { AdmobMobileAds::Reset(); }
  void Shutdown() override { AdmobMobileAds::Reset(); }
  void PlatformEvents() override {
    // Asleep while nothing waits for the main thread; a delivery wakes it.
    if (!mainQueue.HasQueued()) return SleepIfIdle([] { return !mainQueue.HasQueued(); });
    mainQueue.Drain();
  }
};
// Must stay below mainQueue: the constructor registers with that queue, and globals in one file
// are built in order of declaration.
AdmobModule module;

}  // namespace

// ---- start-up and global settings ----

void AdmobMobileAds::Initialize(std::function<void(const AdmobInitStatus&)> onComplete) {
  double latency;
  {
    std::lock_guard lock(mutex);
    Journal::Append(Service, "Initialize", "");
    // A call after start-up answers without latency. One made while init is still 1 waits out its
    // own full latency.
    latency = state.init == 2 ? 0 : Setting("/ads/admob/initSeconds", 0.7);
    if (state.init == 0) state.init = 1;
  }
  Worker().Post(latency, [onComplete = std::move(onComplete)] {
    {
      std::lock_guard lock(mutex);
      // Set before the completion is delivered, so a load requested inside onComplete finds the
      // SDK started.
      state.init = 2;
    }
    Journal::Append(Service, "Initialized", "");
    AdmobInitStatus status;
    status.adapterReady["com.google.android.gms.ads.MobileAds"] = true;
    Deliver([onComplete, status] {
      if (onComplete) onComplete(status);
    });
  });
}

bool AdmobMobileAds::IsInitialized() {
  std::lock_guard lock(mutex);
  return state.init == 2;
}

void AdmobMobileAds::SetRequestConfiguration(const AdmobRequestConfiguration& configuration) {
  std::lock_guard lock(mutex);
  auto tag = [](AdmobTag t) { return t == AdmobTag::Unspecified ? "unspecified" : t == AdmobTag::True ? "true" : "false"; };
  Journal::Append(Service, "SetRequestConfiguration", "",
                  {{"childDirected", tag(configuration.tagForChildDirectedTreatment)},
                   {"underAgeOfConsent", tag(configuration.tagForUnderAgeOfConsent)},
                   {"testDevices", configuration.testDeviceIds}});
  state.configuration = configuration;
}

AdmobRequestConfiguration AdmobMobileAds::GetRequestConfiguration() {
  std::lock_guard lock(mutex);
  return state.configuration;
}

void AdmobMobileAds::SetiOSAppPauseOnBackground(bool pause) {
  std::lock_guard lock(mutex);
  state.pauseOnBackground = pause;
}

bool AdmobMobileAds::IOSAppPauseOnBackground() {
  std::lock_guard lock(mutex);
  return state.pauseOnBackground;
}

void AdmobMobileAds::RaiseAdEventsOnMainThread(bool onMainThread) {
  mainQueue.SetRaiseOnMainThread(onMainThread);
}

void AdmobMobileAds::Reset() {
  {
    std::lock_guard lock(mutex);
    // Drops the random stream too, so the next draw seeds it again and the same settings repeat
    // the same ad traffic.
    state = State{};
  }
  mainQueue.Reset();
}

// ---- banner views ----

AdmobAdSize AdmobAdSize::AnchoredAdaptive(int width) {
  int w = width == FullWidth ? 360 : std::max(32, width);  // the phone's width in dp
  // The 320x50 shape scaled in whole numbers, then limited. FullWidth gives 360 * 50 / 320 = 56, a
  // width of 728 gives 113 and is cut to 90, and a width of 100 gives 15 and is raised to 50.
  return {w, std::clamp(w * 50 / 320, 50, 90), true};
}

AdmobBannerView::AdmobBannerView(std::string adUnitId, AdmobAdSize size, AdmobAdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

std::shared_ptr<AdmobBannerView> AdmobBannerView::Create(std::string adUnitId, AdmobAdSize size,
                                                         AdmobAdPosition position) {
  // The constructor is private, so make_shared cannot reach it. Shared ownership from the start is
  // what lets LoadAd call shared_from_this.
  std::shared_ptr<AdmobBannerView> view(new AdmobBannerView(std::move(adUnitId), size, position));
  // The overlay's click handler must not own the view. A strong pointer there could keep the view
  // alive through its own overlay, and the destructor that removes the overlay would not run.
  std::weak_ptr<AdmobBannerView> weak = view;
  view->overlay_ = AdOverlays::AddBanner(AdOverlayKind::Banner, "AdMob banner", Anchor(position), size.width,
                                         size.height, [weak] {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           Journal::Append(Service, "Click", self->adUnitId_, {{"format", "Banner"}});
                                           // Sent through the worker so that a click is raised on
                                           // the same thread as the other events, not inside the
                                           // overlay's call.
                                           Worker().Post(0, [weak] {
                                             Deliver([weak] {
                                               if (auto s = weak.lock()) s->OnAdClicked.Raise();
                                             });
                                           });
                                         });
  Journal::Append(Service, "CreateBannerView", view->adUnitId_,
                  {{"width", size.width}, {"height", size.height}, {"adaptive", size.adaptive},
                   {"position", static_cast<int>(position)}});
  return view;
}

// Takes the overlay off the screen for a view that was dropped without Destroy.
AdmobBannerView::~AdmobBannerView() { AdOverlays::RemoveBanner(overlay_); }

void AdmobBannerView::LoadAd(const AdmobAdRequest& request) {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex);
    Journal::Append(Service, "Load", adUnitId_, {{"format", "Banner"}, {"extras", RequestJson(request)}});
    if (destroyed_) return;
    loading_ = true;
    // Retires earlier loads. After two quick calls the numbers are 1 and 2: the first answer finds
    // 2 in the view and returns, so only the second load raises an event. A waiting refresh is
    // retired the same way.
    generation = ++generation_;
  }
  std::weak_ptr<AdmobBannerView> weak = shared_from_this();
  // Only the presence of the key counts, not its value. Such a request is not refreshed later,
  // even when an ordinary creative fills it.
  bool wantsCollapsible = request.extras.count("collapsible") > 0;
  Worker().Post(Setting("/ads/admob/loadSeconds", 1.0), [weak, generation, wantsCollapsible, request] {
    auto self = weak.lock();
    if (!self) return;
    std::optional<AdmobAdError> error;
    bool collapsible = false, expand = false;
    {
      std::lock_guard lock(mutex);
      if (self->destroyed_ || self->generation_ != generation) return;
      self->loading_ = false;
      error = AuctionLocked();
      // On an error the flags and overlay stay as they were, so a failed reload leaves the earlier
      // creative in place. No refresh is scheduled then, and the next attempt is up to the caller.
      if (!error) {
        // A collapsible request may still be filled by an ordinary creative.
        double rate = Setting("/ads/admob/collapsibleRate", 1);
        // The number is drawn only for a collapsible request with a rate below 1, so the default
        // rate leaves the random stream to fills and values.
        collapsible = wantsCollapsible && (rate >= 1 || UniformLocked() < rate);
        self->loaded_ = true;
        self->collapsible_ = collapsible;
        self->impressionPending_ = true;
        // A creative that arrives while the view is hidden does not expand, and a later Show does
        // not expand it either.
        expand = collapsible && self->visible_;
        AdOverlays::SetBannerLabel(self->overlay_, collapsible ? "AdMob banner (collapsible)" : "AdMob banner");
        AdOverlays::SetBannerVisible(self->overlay_, self->visible_);
        self->PayIfSeenLocked();  // answered after the loaded event below
        // The view keeps fetching new creatives, each a new impression once seen.
        if (!wantsCollapsible) self->ScheduleRefreshLocked(generation, request);
      }
    }
    // The lock is released by now, so listeners raised directly on the worker's thread do not run
    // with it held.
    const std::string& id = self->adUnitId_;
    if (error) {
      Journal::Append(Service, "LoadFailed", id, {{"format", "Banner"}, {"code", error->code}, {"message", error->message}});
      // The pointer is locked again inside the delivery because the view may be gone by the time
      // the event is raised.
      Deliver([weak, e = *error] {
        if (auto s = weak.lock()) s->OnBannerAdLoadFailed.Raise(e);
      });
      return;
    }
    Journal::Append(Service, "Loaded", id, {{"format", "Banner"}, {"collapsible", collapsible}});
    Deliver([weak] {
      if (auto s = weak.lock()) s->OnBannerAdLoaded.Raise();
    });
    if (expand) {
      Journal::Append(Service, "Expand", id);
      Deliver([weak] {
        if (auto s = weak.lock()) s->OnAdFullScreenContentOpened.Raise();
      });
      Worker().Post(Setting("/ads/admob/collapseSeconds", 3), [weak] {
        auto s = weak.lock();
        if (!s) return;
        Journal::Append(Service, "Collapse", s->adUnitId_);
        Deliver([weak] {
          if (auto s2 = weak.lock()) s2->OnAdFullScreenContentClosed.Raise();
        });
      });
    }
  });
}

// A creative counts once, when it is first both loaded and on screen: one that loaded while the
// view was hidden is paid for when the view shows.
void AdmobBannerView::PayIfSeenLocked() {
  // Both the load answer and Show call this, and whichever completes the conditions pays. A
  // creative loaded while hidden stops here on visible_, and the next Show gets through.
  if (destroyed_ || !loaded_ || !visible_ || !impressionPending_) return;
  // Cleared before the answer is posted, so Hide followed by Show does not pay for the same
  // creative twice.
  impressionPending_ = false;
  AdmobAdValue value = DrawValueLocked();
  std::weak_ptr<AdmobBannerView> weak = weak_from_this();
  Worker().Post(0, [weak, value] {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard lock(mutex);
      if (self->destroyed_) return;  // a destroyed view raises nothing
    }
    Journal::Append(Service, "PaidImpression", self->adUnitId_, {{"format", "Banner"}, {"valueMicros", value.valueMicros}});
    Deliver([weak, value] {
      if (auto s = weak.lock()) s->OnAdPaid.Raise(value);
    });
  });
}

// The schedule runs on while the view is hidden; only a visible view fetches a new creative.
void AdmobBannerView::ScheduleRefreshLocked(std::uint64_t generation, const AdmobAdRequest& request) {
  double refresh = Setting("/ads/admob/refreshSeconds", 60);
  // A setting of zero or less turns refreshing off.
  if (refresh <= 0) return;
  std::weak_ptr<AdmobBannerView> weak = weak_from_this();
  Worker().Post(refresh, [weak, generation, request] {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard lock(mutex);
      if (self->destroyed_ || self->generation_ != generation) return;
      // A hidden view waits another whole interval under the same generation. With 60 s, a view
      // hidden at the first check and shown at 70 s fetches at 120 s, not at once.
      if (!self->visible_) return self->ScheduleRefreshLocked(generation, request);
    }
    // Called after the lock is released. LoadAd takes a new generation and its filled answer
    // schedules the next refresh, so only one chain of refreshes stays live.
    self->LoadAd(request);
  });
}

void AdmobBannerView::Show() {
  std::lock_guard lock(mutex);
  Journal::Append(Service, "ShowBanner", adUnitId_);
  if (destroyed_) return;
  visible_ = true;
  // Before the first fill there is nothing to show. The load answer reads visible_ and brings the
  // overlay up itself.
  AdOverlays::SetBannerVisible(overlay_, loaded_);
  PayIfSeenLocked();
}

void AdmobBannerView::Hide() {
  std::lock_guard lock(mutex);
  Journal::Append(Service, "HideBanner", adUnitId_);
  // The load answer and the refresh timer go by this flag, so hiding also holds back a creative
  // that is still on its way.
  visible_ = false;
  AdOverlays::SetBannerVisible(overlay_, false);
}

void AdmobBannerView::Destroy() {
  std::lock_guard lock(mutex);
  Journal::Append(Service, "DestroyBanner", adUnitId_);
  // Never cleared again, so pending load and refresh answers that test it return without an event.
  destroyed_ = true;
  AdOverlays::RemoveBanner(overlay_);
}

bool AdmobBannerView::IsCollapsible() const {
  std::lock_guard lock(mutex);
  // Both flags change only on a fill, so after a failed reload this still describes the earlier
  // creative.
  return loaded_ && collapsible_;
}

// ---- full-screen ads ----

bool AdmobFullScreenAd::CanShowAd() const {
  std::lock_guard lock(mutex);
  // A snapshot only: another thread may show or destroy the ad right after, which is why ShowWith
  // makes its own checks.
  return loaded_ && !used_ && !destroyed_;
}

void AdmobFullScreenAd::Destroy() {
  std::lock_guard lock(mutex);
  // Repeated calls are journalled once.
  if (!destroyed_) Journal::Append(Service, "Destroy", adUnitId_, {{"format", KindName(kind_)}});
  destroyed_ = true;
}

// The shared load path of the three ad classes. The posted task owns the ad, since the caller gets
// no pointer until done runs. After a failed load done receives null, and the ad is freed with the
// task and its delivery.
void AdmobFullScreenAd::LoadInto(std::shared_ptr<AdmobFullScreenAd> ad, const AdmobAdRequest& request,
                                 std::function<void(std::shared_ptr<AdmobFullScreenAd>, std::optional<AdmobAdError>)> done) {
  Journal::Append(Service, "Load", ad->adUnitId_, {{"format", KindName(ad->kind_)}, {"extras", RequestJson(request)}});
  Worker().Post(Setting("/ads/admob/loadSeconds", 1.0), [ad, done = std::move(done)] {
    std::optional<AdmobAdError> error;
    {
      std::lock_guard lock(mutex);
      error = AuctionLocked();
      ad->loaded_ = !error;
    }
    if (error)
      Journal::Append(Service, "LoadFailed", ad->adUnitId_,
                      {{"format", KindName(ad->kind_)}, {"code", error->code}, {"message", error->message}});
    else
      Journal::Append(Service, "Loaded", ad->adUnitId_, {{"format", KindName(ad->kind_)}});
    Deliver([ad, error, done] {
      if (done) done(error ? nullptr : ad, error);
    });
  });
}

// Decides under the lock whether the ad may be shown, then asks for the overlay with the lock
// released. Its result reaches the caller only through events.
void AdmobFullScreenAd::ShowWith(std::function<void(const AdmobReward&)> onReward) {
  std::shared_ptr<AdmobFullScreenAd> self = shared_from_this();
  std::optional<AdmobAdError> error;
  AdmobAdValue value;
  {
    std::lock_guard lock(mutex);
    Journal::Append(Service, "Show", adUnitId_, {{"format", KindName(kind_)}});
    // Destroyed is tested before used, so an ad that was shown and then destroyed reports
    // NotReady.
    if (destroyed_ || !loaded_) error = AdmobAdError{AdmobErrorCode::NotReady, "com.google.android.gms.ads", "The ad is not ready."};
    else if (used_) error = AdmobAdError{AdmobErrorCode::AdAlreadyUsed, "com.google.android.gms.ads", "The ad has already been shown."};
    // Set under the same lock as the test, so of two threads calling at once only one gets past
    // it. It stays set if the overlay is then refused.
    used_ = true;
    // Drawn for failing calls too, so each call moves the random stream on by one value.
    value = DrawValueLocked();
  }
  auto fail = [self](AdmobAdError e) {
    Journal::Append(Service, "ShowFailed", self->adUnitId_, {{"format", KindName(self->kind_)}, {"code", e.code}, {"message", e.message}});
    Worker().Post(0, [self, e] { Deliver([self, e] { self->OnAdFullScreenContentFailed.Raise(e); }); });
  };
  if (error) return fail(*error);
  AdOverlayKind kind = kind_ == AdmobFullScreenKind::Rewarded  ? AdOverlayKind::Rewarded
                       : kind_ == AdmobFullScreenKind::AppOpen ? AdOverlayKind::AppOpen
                                                               : AdOverlayKind::Interstitial;
  // The callback owns the ad, which therefore lives while its overlay is up even if the caller has
  // dropped it.
  auto shown = AdOverlays::ShowFullScreen(kind, std::string("AdMob ") + KindName(kind_), [self, onReward](const AdOverlayOutcome& outcome) {
    Worker().Post(0, [self, onReward, outcome] {
      {
        std::lock_guard lock(mutex);
        if (self->destroyed_) return;  // a destroyed ad raises nothing
      }
      if (outcome.clicked) {
        Journal::Append(Service, "Click", self->adUnitId_, {{"format", KindName(self->kind_)}});
        Deliver([self] { self->OnAdClicked.Raise(); });
      }
      // Interstitial and app-open ads pass an empty onReward and stop here. The reward is handed
      // over before the close event, so a rewarded ad's grant is not queued behind it.
      if (outcome.rewardEarned && onReward) {
        Journal::Append(Service, "Reward", self->adUnitId_, {{"format", KindName(self->kind_)}});
        Deliver([onReward] { onReward(AdmobReward{}); });
      }
      Journal::Append(Service, "Close", self->adUnitId_, {{"format", KindName(self->kind_)}, {"rewardEarned", outcome.rewardEarned}});
      Deliver([self] { self->OnAdFullScreenContentClosed.Raise(); });
    });
  });
  // Zero means that no overlay was opened.
  if (shown == 0)
    return fail({AdmobErrorCode::AnotherAdShowing, "com.google.android.gms.ads", "Another full-screen ad is showing."});
  Worker().Post(0, [self, value] {
    Journal::Append(Service, "PaidImpression", self->adUnitId_, {{"format", KindName(self->kind_)}, {"valueMicros", value.valueMicros}});
    // One delivery raises all three, which fixes their order: opened, impression, paid.
    Deliver([self, value] {
      self->OnAdFullScreenContentOpened.Raise();
      self->OnAdImpressionRecorded.Raise();
      self->OnAdPaid.Raise(value);
    });
  });
}

// The downcast is valid because LoadInto passes back the very object created here, or null, which
// the cast keeps as null.
void AdmobInterstitialAd::Load(const std::string& adUnitId, const AdmobAdRequest& request, LoadFn done) {
  LoadInto(std::shared_ptr<AdmobInterstitialAd>(new AdmobInterstitialAd(adUnitId)), request,
           [done](std::shared_ptr<AdmobFullScreenAd> ad, std::optional<AdmobAdError> e) {
             if (done) done(std::static_pointer_cast<AdmobInterstitialAd>(ad), e);
           });
}

void AdmobRewardedAd::Load(const std::string& adUnitId, const AdmobAdRequest& request, LoadFn done) {
  LoadInto(std::shared_ptr<AdmobRewardedAd>(new AdmobRewardedAd(adUnitId)), request,
           [done](std::shared_ptr<AdmobFullScreenAd> ad, std::optional<AdmobAdError> e) {
             if (done) done(std::static_pointer_cast<AdmobRewardedAd>(ad), e);
           });
}

void AdmobAppOpenAd::Load(const std::string& adUnitId, const AdmobAdRequest& request, LoadFn done) {
  // Uses the same latency, fill rate and error codes as the other two kinds.
  LoadInto(std::shared_ptr<AdmobAppOpenAd>(new AdmobAppOpenAd(adUnitId)), request,
           [done](std::shared_ptr<AdmobFullScreenAd> ad, std::optional<AdmobAdError> e) {
             if (done) done(std::static_pointer_cast<AdmobAppOpenAd>(ad), e);
           });
}

}  // namespace tf
