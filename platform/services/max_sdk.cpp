/*
 * Simulates an ad SDK: a load waits on a worker, draws its result from a seeded random stream and
 * reports it by journal row and event. Public calls change `state` under `mutex` and post work to
 * Worker, which takes the mutex again to store a result. Events go through `mainQueue`, which
 * MaxModule drains on the main thread unless the host asked for them to be raised at once.
 * Full-screen ads are loaded, then shown once; banners stay in `state.banners` and refresh by
 * timer. InitializeSdk has to finish before an auction can succeed.
 */
#include "platform/services/max_sdk.h"

#include <deque>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/debug.h"
#include "platform/engine/random.h"
#include "platform/engine/engine.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/journal.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

constexpr const char* Service = "AppLovinMAX";

// The order matters: FormatName indexes its table by these values, and FullMapLocked counts from
// Interstitial, so the three full-screen formats must stay together and in this order.
enum class Format { Banner, MRec, Interstitial, Rewarded, AppOpen };

const char* FormatName(Format f) {
  static const char* names[] = {"BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"};
  return names[static_cast<int>(f)];
}

// A format without a case of its own falls through to the AppOpen events, so a new one needs a
// case here and in OverlayKind.
MaxFormatEvents& EventsOf(Format f) {
  switch (f) {
    case Format::Banner: return MaxSdkCallbacks::Banner;
    case Format::MRec: return MaxSdkCallbacks::MRec;
    case Format::Interstitial: return MaxSdkCallbacks::Interstitial;
    case Format::Rewarded: return MaxSdkCallbacks::Rewarded;
    default: return MaxSdkCallbacks::AppOpen;
  }
}

// `ready` alone says whether the ad may be shown. `info` keeps the last successful auction's
// result even after that ad has been used up.
struct FullScreenAd {
  bool loading = false;
  bool ready = false;
  MaxAdInfo info;
};

// `visible` is what the host asked for and `loaded` whether there is a creative to show; the
// overlay appears only when both hold. `width` and `extras` are just kept to be read back.
struct BannerAd {
  Format format = Format::Banner;
  MaxBannerPosition position = MaxBannerPosition::BottomCenter;
  float width = -1;
  std::map<std::string, std::string> extras;
  bool autoRefresh = false;
  bool visible = false;
  bool loaded = false;
  bool loading = false;
  bool impressionPending = false;  // the loaded creative has not been seen yet
  std::uint64_t refreshGeneration = 0;
  std::uint64_t overlay = 0;
  MaxAdInfo info;
};

struct State {
  int init = 0;  // 0 not started, 1 starting, 2 started
  bool verbose = false;
  bool hasUserConsent = false;
  bool doNotSell = false;
  std::vector<std::string> testDevices;
  std::optional<tf::SplitMix64> rng;
  std::map<std::string, FullScreenAd> fullScreen[3];  // Interstitial, Rewarded, AppOpen
  std::map<std::string, BannerAd> banners;           // banners and medium rectangles by id
};

// Guards `state`. Functions ending in Locked expect the caller to hold it, and since it is not
// recursive they must not take it again. Events are delivered with it released, because a handler
// may call straight back into MaxSdk.
std::mutex mutex;
State state;
MainThreadQueue mainQueue;

ServiceWorker& Worker() {
  static ServiceWorker worker(Service);
  return worker;
}

// Reads any number from the settings, not just durations: AuctionLocked takes its revenue limits
// through it too.
double Seconds(const char* pointer, double fallback) { return ServiceSettings::Value<double>(pointer, fallback); }

// A stream of its own, so ad traffic repeats for a seed and leaves the game's Random untouched.
tf::SplitMix64& RandomLocked() {
  // Created at the first draw, so the seed setting is read then; a later change to it counts only
  // after Reset has emptied `state`.
  if (!state.rng) state.rng.emplace(ServiceSettings::Value<std::uint64_t>("/ads/seed", 1) ^ 0x4D41585F53454544ull);
  return *state.rng;
}
std::uint64_t NextLocked() { return RandomLocked().Next(); }
double UniformLocked() { return RandomLocked().Uniform(); }

std::map<std::string, FullScreenAd>& FullMapLocked(Format f) {
  // Interstitial is 2, so Interstitial, Rewarded and AppOpen map to 0, 1 and 2. Banner or MRec
  // would give a negative index and must not be passed.
  return state.fullScreen[static_cast<int>(f) - static_cast<int>(Format::Interstitial)];
}

// Call it without holding `mutex`: when events are not raised on the main thread, `raise` runs
// before this returns.
void Deliver(std::function<void()> raise) { mainQueue.Deliver(std::move(raise)); }

// One auction: an ad with its winning network and price, or the error the load ends with.
std::optional<MaxAdInfo> AuctionLocked(Format f, const std::string& id, MaxErrorInfo& error) {
  // The offline and not-initialized checks come before the first draw, so loads that fail on them
  // do not shift the random sequence of later ads.
  if (ServiceSettings::Offline()) {
    error = {MaxErrorCode::NoNetwork, "No network connection"};
    return std::nullopt;
  }
  if (state.init != 2) {
    error = {MaxErrorCode::NotInitialized, "SDK not initialized"};
    return std::nullopt;
  }
  // The setting for this service wins over the shared one, and 0.9 applies when neither is set.
  // With 0.9, a draw of 0.42 goes on to pick a network and a draw of 0.93 ends as NoFill.
  double fill = ServiceSettings::Value<double>("/ads/max/fill", ServiceSettings::Value<double>("/ads/fill", 0.9));
  if (UniformLocked() >= fill) {
    error = {MaxErrorCode::NoFill, "No Fill"};
    return std::nullopt;
  }
  auto networks = ServiceSettings::Value<std::vector<std::string>>(
      "/ads/max/networks", {"AppLovin", "Harbor Ads", "Lumen Exchange", "Pixel Reach", "Quill Media"});
  // An empty list in the settings would make the modulo below divide by zero.
  if (networks.empty()) networks = {"AppLovin"};
  MaxAdInfo info;
  info.adUnitIdentifier = id;
  info.adFormat = FormatName(f);
  // With the five default names, a draw of 12 gives 12 % 5 = 2, the third name.
  info.networkName = networks[NextLocked() % networks.size()];
  if (!state.testDevices.empty()) info.networkName += " (Test Mode)";
  double lo = Seconds("/ads/max/revenueMin", 0.0005), hi = Seconds("/ads/max/revenueMax", 0.02);
  // Spreads the draw evenly between the limits: with the defaults, 0.5 gives 0.0005 + 0.0195 * 0.5
  // = 0.01025.
  info.revenue = lo + (hi - lo) * UniformLocked();
  return info;
}

// Leaves out the ad unit id, which callers pass to the journal as the row's name.
nlohmann::json InfoJson(const MaxAdInfo& info) {
  return {{"format", info.adFormat}, {"network", info.networkName}, {"placement", info.placement},
          {"revenue", info.revenue}, {"currency", "USD"}};
}

// Runs from worker tasks, for full-screen ads when they are displayed and for banners through
// ImpressionIfSeenLocked, and must not be called with `mutex` held because it delivers.
void RaisePaid(Format f, const std::string& id, const MaxAdInfo& info) {
  Journal::Append(Service, "PaidImpression", id, InfoJson(info));
  Deliver([f, id, info] { EventsOf(f).OnAdRevenuePaidEvent.Raise(id, info); });
}

AdOverlayKind OverlayKind(Format f) {
  switch (f) {
    case Format::Banner: return AdOverlayKind::Banner;
    case Format::MRec: return AdOverlayKind::MRec;
    case Format::Interstitial: return AdOverlayKind::Interstitial;
    case Format::Rewarded: return AdOverlayKind::Rewarded;
    default: return AdOverlayKind::AppOpen;
  }
}

// A position without a case is placed at the bottom center, which is also the default in BannerAd.
AdOverlayAnchor Anchor(MaxBannerPosition p) {
  switch (p) {
    case MaxBannerPosition::TopLeft: return AdOverlayAnchor::TopLeft;
    case MaxBannerPosition::TopCenter: return AdOverlayAnchor::TopCenter;
    case MaxBannerPosition::TopRight: return AdOverlayAnchor::TopRight;
    case MaxBannerPosition::Centered: return AdOverlayAnchor::Center;
    case MaxBannerPosition::BottomLeft: return AdOverlayAnchor::BottomLeft;
    case MaxBannerPosition::BottomRight: return AdOverlayAnchor::BottomRight;
    default: return AdOverlayAnchor::BottomCenter;
  }
}

// ---- full-screen formats ----

// Every ad request in the journal carries whether it may be personalised, as the request the
// real plug-in sends does; verbose logging echoes it to the console.
void RecordLoadLocked(Format f, const std::string& id) {
  // Takes both answers: consent given and sale not refused. Until the host calls
  // SetHasUserConsent(true), requests count as not personalized.
  const bool personalized = state.hasUserConsent && !state.doNotSell;
  Journal::Append(Service, "Load", id, {{"format", FormatName(f)}, {"personalized", personalized}});
  if (state.verbose) Debug::Log(std::string("AppLovinMAX: loading ") + FormatName(f) + " " + id);
}

// A repeated call while a load is running is still journaled, but starts no second request, so two
// quick calls end in one Loaded or LoadFailed event.
void LoadFull(Format f, const std::string& id) {
  {
    std::lock_guard lock(mutex);
    auto& ad = FullMapLocked(f)[id];
    RecordLoadLocked(f, id);
    if (ad.loading) return;  // one request at a time per unit, as the real SDK does
    ad.loading = true;
  }
  // The task captures the format and id and looks the entry up again under the lock. The result is
  // copied out, so that journaling and delivery happen after the lock is released.
  Worker().Post(Seconds("/ads/max/loadSeconds", 0.8), [f, id] {
    MaxErrorInfo error;
    std::optional<MaxAdInfo> info;
    {
      std::lock_guard lock(mutex);
      // The auction runs when the delay is over, so the state at that moment decides. With the
      // default times, a load requested right after InitializeSdk succeeds or fails on fill alone,
      // since 0.5 seconds of start-up end before 0.8 of loading.
      info = AuctionLocked(f, id, error);
      auto& ad = FullMapLocked(f)[id];
      ad.loading = false;
      ad.ready = info.has_value();
      if (info) ad.info = *info;
    }
    if (info) {
      Journal::Append(Service, "Loaded", id, InfoJson(*info));
      Deliver([f, id, info = *info] { EventsOf(f).OnAdLoadedEvent.Raise(id, info); });
    } else {
      Journal::Append(Service, "LoadFailed", id, {{"format", FormatName(f)}, {"code", error.code}, {"message", error.message}});
      Deliver([f, id, error] { EventsOf(f).OnAdLoadFailedEvent.Raise(id, error); });
    }
  });
}

// Uses find rather than operator[], so asking about an unknown id does not add an entry.
bool IsReady(Format f, const std::string& id) {
  std::lock_guard lock(mutex);
  auto& ads = FullMapLocked(f);
  auto it = ads.find(id);
  return it != ads.end() && it->second.ready;
}

// Takes the ad out of the ready state, opens the overlay and reports what follows through worker
// tasks: displayed and paid at the start; click, reward and hidden once the overlay hands over its
// outcome.
void ShowFull(Format f, const std::string& id, const std::string& placement) {
  MaxAdInfo info;
  bool ready;
  {
    std::lock_guard lock(mutex);
    // An id that was never loaded gets an empty entry here, whose `ready` is false, and ends below
    // as AdNotReady.
    auto& ad = FullMapLocked(f)[id];
    ready = ad.ready;
    ad.ready = false;  // a full-screen ad is shown once
    info = ad.info;
    // Set on the copy only, so the placement travels with this show's events and rows and is not
    // stored with the ad.
    info.placement = placement;
  }
  Journal::Append(Service, "Show", id, {{"format", FormatName(f)}, {"placement", placement}, {"ready", ready}});
  // Goes through the worker even though the failure is known at once, so that the event is not
  // raised inside the caller's own Show call when events skip the main thread.
  auto fail = [f, id, info](MaxErrorInfo error) {
    Journal::Append(Service, "ShowFailed", id, {{"format", FormatName(f)}, {"code", error.code}, {"message", error.message}});
    Worker().Post(0, [f, id, info, error] {
      Deliver([f, id, info, error] { EventsOf(f).OnAdDisplayFailedEvent.Raise(id, error, info); });
    });
  };
  if (!ready) return fail({MaxErrorCode::AdNotReady, "Ad not ready"});
  std::string label = std::string("AppLovin MAX ") + FormatName(f) + " \xC2\xB7 " + info.networkName;
  auto overlay = AdOverlays::ShowFullScreen(OverlayKind(f), label, [f, id, info](const AdOverlayOutcome& outcome) {
    // One task reports the whole outcome, which fixes the order: click, then reward, then hidden.
    // A host may therefore treat the hidden event as the last one for this ad.
    Worker().Post(0, [f, id, info, outcome] {
      if (outcome.clicked) {
        Journal::Append(Service, "Click", id, InfoJson(info));
        Deliver([f, id, info] { EventsOf(f).OnAdClickedEvent.Raise(id, info); });
      }
      // An outcome with `rewardEarned` set raises no reward for the other formats, though the
      // Close row records the flag for all of them.
      if (f == Format::Rewarded && outcome.rewardEarned) {
        Journal::Append(Service, "Reward", id, InfoJson(info));
        Deliver([f, id, info] { EventsOf(f).OnAdReceivedRewardEvent.Raise(id, MaxReward{}, info); });
      }
      Journal::Append(Service, "Close", id, {{"format", FormatName(f)}, {"rewardEarned", outcome.rewardEarned}});
      Deliver([f, id, info] { EventsOf(f).OnAdHiddenEvent.Raise(id, info); });
    });
  });
  // A zero handle means no overlay was opened; the outcome handler above is then not relied on,
  // and the failure event is the only report.
  if (overlay == 0) return fail({MaxErrorCode::FullScreenAdAlreadyShowing, "Another full-screen ad is showing"});
  // Displayed and paid share one task so that the host hears that the ad is on screen before it
  // hears of the revenue.
  Worker().Post(0, [f, id, info] {
    Deliver([f, id, info] { EventsOf(f).OnAdDisplayedEvent.Raise(id, info); });
    RaisePaid(f, id, info);
  });
}

// ---- banners and medium rectangles ----

void ScheduleRefreshLocked(const std::string& id, BannerAd& ad);

// Counts the loaded creative once it is both loaded and on screen.
void ImpressionIfSeenLocked(const std::string& id, BannerAd& ad) {
  if (!ad.visible || !ad.loaded || !ad.impressionPending) return;
  // Cleared before the task is posted, so each creative is paid once. A banner loaded while hidden
  // stays pending until ShowBanner; hiding and showing it again adds nothing until the next load
  // sets the flag.
  ad.impressionPending = false;
  Format f = ad.format;
  MaxAdInfo info = ad.info;
  // Posted because the caller holds `mutex`, and RaisePaid may run a handler that needs it.
  Worker().Post(0, [f, id, info] { RaisePaid(f, id, info); });
}

// Serves the first load from Create, explicit loads and timed refreshes alike. As with full-screen
// ads, a call during a running load is only recorded.
void LoadBannerLocked(const std::string& id, BannerAd& ad) {
  RecordLoadLocked(ad.format, id);
  if (ad.loading) return;
  ad.loading = true;
  // Captures the id and not `ad`, since the banner may be destroyed during the wait and the
  // reference would then dangle.
  Worker().Post(Seconds("/ads/max/loadSeconds", 0.8), [id] {
    MaxErrorInfo error;
    std::optional<MaxAdInfo> info;
    Format f;
    {
      std::lock_guard lock(mutex);
      auto it = state.banners.find(id);
      if (it == state.banners.end()) return;  // destroyed meanwhile
      auto& ad = it->second;
      f = ad.format;
      info = AuctionLocked(f, id, error);
      // Has to come before ScheduleRefreshLocked below, which does nothing while a load is
      // running; otherwise auto-refresh would stop after one load.
      ad.loading = false;
      if (info) {
        // The auction leaves the placement empty, so it is carried over from the info being
        // replaced.
        info->placement = ad.info.placement;
        ad.info = *info;
        ad.loaded = true;
        ad.impressionPending = true;
        AdOverlays::SetBannerLabel(ad.overlay, std::string("AppLovin MAX ") + FormatName(f) + " \xC2\xB7 " + info->networkName);
        // A ShowBanner that came before the first creative only set `visible`; this is where it
        // takes effect on the overlay.
        AdOverlays::SetBannerVisible(ad.overlay, ad.visible);
        ImpressionIfSeenLocked(id, ad);
      }
      // A failed refresh keeps the previous creative on screen, as the real SDK does.
      ScheduleRefreshLocked(id, ad);
    }
    if (info) {
      Journal::Append(Service, "Loaded", id, InfoJson(*info));
      Deliver([f, id, info = *info] { EventsOf(f).OnAdLoadedEvent.Raise(id, info); });
    } else {
      Journal::Append(Service, "LoadFailed", id, {{"format", FormatName(f)}, {"code", error.code}, {"message", error.message}});
      Deliver([f, id, error] { EventsOf(f).OnAdLoadFailedEvent.Raise(id, error); });
    }
  });
}

void ScheduleRefreshLocked(const std::string& id, BannerAd& ad) {
  // While a load is running no timer is needed, because the load schedules the next refresh itself
  // when it ends, whether it succeeded or failed.
  if (!ad.autoRefresh || ad.loading) return;
  // Makes this the only timer that counts. If one waits with generation 4 and a manual load ends,
  // the new timer gets 5, and the old one finds 5 instead of 4 and gives up, so refreshes do not
  // pile up.
  std::uint64_t generation = ++ad.refreshGeneration;
  Worker().Post(Seconds("/ads/max/refreshSeconds", 10), [id, generation] {
    std::lock_guard lock(mutex);
    auto it = state.banners.find(id);
    if (it == state.banners.end() || it->second.refreshGeneration != generation || !it->second.autoRefresh) return;
    // Refresh pauses while the banner is hidden and resumes when it shows again.
    if (it->second.visible) LoadBannerLocked(id, it->second);
    else ScheduleRefreshLocked(id, it->second);
  });
}

// Registers the banner or medium rectangle, adds its overlay and starts the first load at once,
// without waiting for a Load call.
void Create(Format f, const std::string& id, MaxBannerPosition position) {
  std::lock_guard lock(mutex);
  Journal::Append(Service, "Create", id, {{"format", FormatName(f)}, {"position", static_cast<int>(position)}});
  // A second create for the same id is journaled but changes nothing: the first format and
  // position stay.
  if (state.banners.count(id)) return;
  auto& ad = state.banners[id];
  ad.format = f;
  ad.position = position;
  ad.info.placement = "";
  bool mrec = f == Format::MRec;
  // The click handler captures just the id and reads the entry when the click comes, so it reports
  // the creative loaded at that time and not the one from creation. It takes `mutex` itself, then
  // journals and posts with it released.
  ad.overlay = AdOverlays::AddBanner(OverlayKind(f), std::string("AppLovin MAX ") + FormatName(f), Anchor(position),
                                     mrec ? 300 : 320, mrec ? 250 : 50, [id] {
                                       MaxAdInfo info;
                                       Format fmt;
                                       {
                                         std::lock_guard lock(mutex);
                                         auto it = state.banners.find(id);
                                         if (it == state.banners.end()) return;
                                         info = it->second.info;
                                         fmt = it->second.format;
                                       }
                                       Journal::Append(Service, "Click", id, InfoJson(info));
                                       Worker().Post(0, [fmt, id, info] {
                                         Deliver([fmt, id, info] { EventsOf(fmt).OnAdClickedEvent.Raise(id, info); });
                                       });
                                     });
  LoadBannerLocked(id, ad);
}

// Runs `fn` on the banner with `mutex` held, so `fn` may call only functions that do not lock it
// themselves. The call is journaled even for an unknown id, which then gets a warning and no `fn`.
template <class Fn>
void WithBanner(const std::string& id, const char* call, Fn&& fn) {
  std::lock_guard lock(mutex);
  auto it = state.banners.find(id);
  Journal::Append(Service, call, id);
  if (it == state.banners.end()) {
    Debug::LogWarning(std::string("[AppLovinMAX] ") + call + ": no banner or MREC was created for " + id);
    return;
  }
  fn(it->second);
}

void Load(const std::string& id) { WithBanner(id, "LoadBanner", [&](BannerAd& ad) { LoadBannerLocked(id, ad); }); }

void SetVisible(const std::string& id, bool visible) {
  WithBanner(id, visible ? "ShowBanner" : "HideBanner", [&](BannerAd& ad) {
    ad.visible = visible;
    // Without a creative the overlay stays hidden for now; the load that brings one shows it.
    AdOverlays::SetBannerVisible(ad.overlay, visible && ad.loaded);
    ImpressionIfSeenLocked(id, ad);
  });
}

// Starting while a timer waits restarts the interval: a timer waiting with generation 3 is
// outdated by the step to 4, and ScheduleRefreshLocked sets a new one with 5. Stopping ends at 4
// with no new timer.
void SetRefresh(const std::string& id, bool on) {
  WithBanner(id, on ? "StartAutoRefresh" : "StopAutoRefresh", [&](BannerAd& ad) {
    ad.autoRefresh = on;
    ++ad.refreshGeneration;  // cancels a refresh that is waiting
    if (on) ScheduleRefreshLocked(id, ad);
  });
}

// The overlay is removed first, while the entry still holds its handle. Once the entry is erased,
// a load or refresh waiting on the worker finds nothing under the id and ends without an event.
void Destroy(const std::string& id) {
  WithBanner(id, "Destroy", [&](BannerAd& ad) { AdOverlays::RemoveBanner(ad.overlay); });
  std::lock_guard lock(mutex);
  state.banners.erase(id);
}

class MaxModule : public EngineModule {
 public:
  // Lets PlatformEvents sleep while the queue is empty; without this link a delivery would not
  // wake it.
  MaxModule() : EngineModule(-900, PhasesOf<MaxModule>()) { mainQueue.WakeOnDelivery(*this); }
  // Reset at both ends, so that neither settings nor handlers carry over from one run to the next.
  void Startup() override { MaxSdk::Reset(); }
  void Shutdown() override { MaxSdk::Reset(); }
  void PlatformEvents() override {
    // Asleep while nothing waits for the main thread; a delivery wakes it.
    if (!mainQueue.HasQueued()) return SleepIfIdle([] { return !mainQueue.HasQueued(); });
    mainQueue.Drain();
  }
};
// Must stay below `mainQueue`, which its constructor uses: globals in one source file are
// initialized in the order they are defined.
MaxModule module;

}  // namespace

// An event added to MaxFormatEvents needs a line here, or its handlers stay subscribed after
// MaxSdk::Reset.
void MaxFormatEvents::Clear() {
  OnAdLoadedEvent.Clear();
  OnAdLoadFailedEvent.Clear();
  OnAdDisplayedEvent.Clear();
  OnAdDisplayFailedEvent.Clear();
  OnAdClickedEvent.Clear();
  OnAdHiddenEvent.Clear();
  OnAdRevenuePaidEvent.Clear();
  OnAdReceivedRewardEvent.Clear();
}

// Later calls are journaled but start nothing, so the initialized event comes once. Between the
// call and the end of the delay `init` is 1: IsInitialized is still false and an auction fails
// with NotInitialized.
void MaxSdk::InitializeSdk() {
  {
    std::lock_guard lock(mutex);
    Journal::Append(Service, "Initialize", "", {{"testDevices", state.testDevices}, {"verbose", state.verbose}});
    if (state.init != 0) return;
    state.init = 1;
  }
  Worker().Post(Seconds("/ads/max/initSeconds", 0.5), [] {
    {
      std::lock_guard lock(mutex);
      state.init = 2;
    }
    Journal::Append(Service, "Initialized", "");
    Deliver([] { MaxSdkCallbacks::OnSdkInitializedEvent.Raise(MaxSdkConfiguration{}); });
  });
}

bool MaxSdk::IsInitialized() {
  std::lock_guard lock(mutex);
  return state.init == 2;
}

void MaxSdk::SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) {
  std::lock_guard lock(mutex);
  // The row has to be written before the move on the next line empties `ids`.
  Journal::Append(Service, "SetTestDevices", "", {{"ids", ids}});
  state.testDevices = std::move(ids);
}

void MaxSdk::SetVerboseLogging(bool enabled) {
  std::lock_guard lock(mutex);
  state.verbose = enabled;
}

// Affects the `personalized` flag of Load rows recorded from now on; the auction itself does not
// look at it.
void MaxSdk::SetHasUserConsent(bool value) {
  std::lock_guard lock(mutex);
  Journal::Append(Service, "SetHasUserConsent", "", {{"value", value}});
  state.hasUserConsent = value;
}

bool MaxSdk::HasUserConsent() {
  std::lock_guard lock(mutex);
  return state.hasUserConsent;
}

void MaxSdk::SetDoNotSell(bool value) {
  std::lock_guard lock(mutex);
  Journal::Append(Service, "SetDoNotSell", "", {{"value", value}});
  state.doNotSell = value;
}

bool MaxSdk::IsDoNotSell() {
  std::lock_guard lock(mutex);
  return state.doNotSell;
}

// Needs no lock, as the queue keeps the choice in an atomic. Events already queued stay there for
// the next Drain.
void MaxSdk::SetInvokeEventsOnMainThread(bool onMainThread) {
  mainQueue.SetRaiseOnMainThread(onMainThread);
}

void MaxSdk::CreateBanner(const std::string& id, MaxBannerPosition position) { Create(Format::Banner, id, position); }
// Recorded for BannerWidth to return; the overlay keeps the size it was created with.
void MaxSdk::SetBannerWidth(const std::string& id, float width) {
  WithBanner(id, "SetBannerWidth", [&](BannerAd& ad) { ad.width = width; });
}
void MaxSdk::SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
  WithBanner(id, "SetBannerExtraParameter", [&](BannerAd& ad) { ad.extras[key] = value; });
}
void MaxSdk::StartBannerAutoRefresh(const std::string& id) { SetRefresh(id, true); }
void MaxSdk::StopBannerAutoRefresh(const std::string& id) { SetRefresh(id, false); }
void MaxSdk::LoadBanner(const std::string& id) { Load(id); }
void MaxSdk::ShowBanner(const std::string& id) { SetVisible(id, true); }
void MaxSdk::HideBanner(const std::string& id) { SetVisible(id, false); }
void MaxSdk::DestroyBanner(const std::string& id) { Destroy(id); }

// Banners and medium rectangles share one map, so an id can be only one of the two, and the calls
// below do the same as their banner counterparts.
void MaxSdk::CreateMRec(const std::string& id, MaxBannerPosition position) { Create(Format::MRec, id, position); }
void MaxSdk::LoadMRec(const std::string& id) { Load(id); }
void MaxSdk::StartMRecAutoRefresh(const std::string& id) { SetRefresh(id, true); }
void MaxSdk::StopMRecAutoRefresh(const std::string& id) { SetRefresh(id, false); }
void MaxSdk::ShowMRec(const std::string& id) { SetVisible(id, true); }
void MaxSdk::HideMRec(const std::string& id) { SetVisible(id, false); }
void MaxSdk::DestroyMRec(const std::string& id) { Destroy(id); }

void MaxSdk::LoadInterstitial(const std::string& id) { LoadFull(Format::Interstitial, id); }
bool MaxSdk::IsInterstitialReady(const std::string& id) { return IsReady(Format::Interstitial, id); }
// The third argument is accepted and ignored, here and in the two other full-screen Show calls.
void MaxSdk::ShowInterstitial(const std::string& id, const std::string& placement, const std::string&) {
  ShowFull(Format::Interstitial, id, placement);
}
void MaxSdk::LoadRewardedAd(const std::string& id) { LoadFull(Format::Rewarded, id); }
bool MaxSdk::IsRewardedAdReady(const std::string& id) { return IsReady(Format::Rewarded, id); }
void MaxSdk::ShowRewardedAd(const std::string& id, const std::string& placement, const std::string&) {
  ShowFull(Format::Rewarded, id, placement);
}
void MaxSdk::LoadAppOpenAd(const std::string& id) { LoadFull(Format::AppOpen, id); }
bool MaxSdk::IsAppOpenAdReady(const std::string& id) { return IsReady(Format::AppOpen, id); }
void MaxSdk::ShowAppOpenAd(const std::string& id, const std::string& placement, const std::string&) {
  ShowFull(Format::AppOpen, id, placement);
}

// Returns -1 both for an unknown id and for a banner whose width was never set.
float MaxSdk::BannerWidth(const std::string& id) {
  std::lock_guard lock(mutex);
  auto it = state.banners.find(id);
  return it == state.banners.end() ? -1 : it->second.width;
}

// Returns a copy, so the caller can read it without the lock while another thread changes the
// banner.
std::map<std::string, std::string> MaxSdk::BannerExtraParameters(const std::string& id) {
  std::lock_guard lock(mutex);
  auto it = state.banners.find(id);
  return it == state.banners.end() ? std::map<std::string, std::string>{} : it->second.extras;
}

void MaxSdk::Reset() {
  {
    std::lock_guard lock(mutex);
    // Also drops the random stream, so the next run repeats the same draws for the same seed, and
    // sets both privacy answers back to false.
    state = State{};
  }
  {
    // Discards waiting events before the handlers are cleared, and returns to raising on the main
    // thread.
    mainQueue.Reset();
  }
  MaxSdkCallbacks::OnSdkInitializedEvent.Clear();
  for (auto* events : {&MaxSdkCallbacks::Banner, &MaxSdkCallbacks::MRec, &MaxSdkCallbacks::Interstitial,
                       &MaxSdkCallbacks::Rewarded, &MaxSdkCallbacks::AppOpen})
    events->Clear();
}

}  // namespace tf
