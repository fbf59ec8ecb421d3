#include "platform/services/ad_overlay_model.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/services/journal.h"
#include "platform/engine/module_wakers.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

struct BannerSlot {
  AdOverlayBanner view;
  std::function<void()> onClick;
};

struct FullScreenSlot {
  AdOverlayFullScreen view;
  AdOverlays::ClosedFn onClosed;
  bool clicked = false;
  // Read from the settings when the ad opens: its frames then tick without looking anything up.
  double closeButtonSeconds = 0;
  double headlessCloseAfter = 0;
};

std::mutex mutex;
std::vector<BannerSlot> banners;
std::optional<FullScreenSlot> fullScreen;
std::uint64_t nextId = 1;
// What is on screen, published under `mutex` whenever the strips or the full-screen ad change,
// so that frames with nothing up read one atomic instead of taking the lock.
std::atomic<std::uint64_t> fullScreenId{0};
std::atomic<bool> onScreen{false};
// The modules that act only while something is up, woken by every change of it.
constinit ModuleWakers changeWakers;

void PublishLocked() {
  fullScreenId.store(fullScreen ? fullScreen->view.id : 0, std::memory_order_release);
  const bool bannerShown =
      std::any_of(banners.begin(), banners.end(), [](const BannerSlot& b) { return b.view.visible; });
  onScreen.store(fullScreen.has_value() || bannerShown, std::memory_order_release);
  changeWakers.WakeAll();
}
// Main thread only: whether the game has been told that an ad covers it.
bool gameCovered = false;

double Setting(const char* pointer, double fallback) { return ServiceSettings::Value<double>(pointer, fallback); }

double HeadlessCloseAfter(AdOverlayKind kind) {
  switch (kind) {
    case AdOverlayKind::AppOpen: return Setting("/ads/overlay/appOpenSeconds", 4);
    case AdOverlayKind::Rewarded:
      return ServiceSettings::Value<bool>("/ads/overlay/rewardedWatch", true)
                 ? Setting("/ads/overlay/rewardedSeconds", 15)
                 : Setting("/ads/overlay/rewardedSkipSeconds", 3);
    default: return Setting("/ads/overlay/interstitialSeconds", 5);
  }
}

const char* KindName(AdOverlayKind kind) {
  switch (kind) {
    case AdOverlayKind::Banner: return "Banner";
    case AdOverlayKind::MRec: return "MRec";
    case AdOverlayKind::Interstitial: return "Interstitial";
    case AdOverlayKind::Rewarded: return "Rewarded";
    case AdOverlayKind::AppOpen: return "AppOpen";
  }
  return "";
}

// A full-screen ad is an activity over the game's, as on a phone: the game loses focus and
// pauses until the ad is gone, while the app as a whole stays in the foreground (so nothing
// that watches the app's state, such as the app-open trigger, hears of it). Main thread.
void CoverGame(bool covered, AdOverlayKind kind) {
  if (gameCovered == covered) return;
  gameCovered = covered;
  if (covered) {
    Journal::Append("App", "GamePaused", KindName(kind));
    Application::NotifyFocus(false);
    Application::NotifyPause(true, PauseCause::Covered);
  } else {
    Application::NotifyPause(false, PauseCause::Covered);
    Application::NotifyFocus(true);
    Journal::Append("App", "GameResumed", KindName(kind));
  }
}

// Takes the ad off the screen and hands back its callback, to be run outside the lock: the
// callback reaches into a stand-in that may call the model again.
// The game resumes before the network hears of the close, as the game's activity comes back
// to the front before the ad's own finishing is reported.
std::function<void()> CloseLocked() {
  AdOverlayOutcome outcome{fullScreen->view.rewardEarned, fullScreen->clicked};
  AdOverlays::ClosedFn done = std::move(fullScreen->onClosed);
  const AdOverlayKind kind = fullScreen->view.kind;
  std::string closedLine = "Ad closed: " + fullScreen->view.label;
  if (kind == AdOverlayKind::Rewarded) closedLine += outcome.rewardEarned ? " (reward earned)" : " (skipped, no reward)";
  fullScreen.reset();
  PublishLocked();
  return [done = std::move(done), outcome, kind, closedLine] {
    Debug::Announce(closedLine);
    CoverGame(false, kind);
    if (done) done(outcome);
  };
}

class AdOverlayModule : public EngineModule {
 public:
  AdOverlayModule() : EngineModule(900, PhasesOf<AdOverlayModule>()) { changeWakers.Add(*this); }
  void Startup() override { AdOverlays::Reset(); }
  void Shutdown() override { AdOverlays::Reset(); }
  bool RunsWhilePaused() const override { return true; }
  // Before rendering, so the frame shows the state after this frame's time.
  void Animation() override {
    // Asleep, at the frame end too, while no full-screen ad is up; showing one wakes it.
    if (AdOverlays::FullScreenId() == 0) return SleepIfIdle([] { return AdOverlays::FullScreenId() == 0; });
    AdOverlays::Tick(Time::unscaledDeltaTime(), Engine::IsHeadless());
  }
  // At the end of the frame that put the ad up (shows may come from any thread), so the game
  // stops from the next frame on, with the level a scene load of this frame may have brought.
  void EndOfFrame() override {
    if (gameCovered || AdOverlays::FullScreenId() == 0) return;
    if (std::optional<AdOverlayFullScreen> ad = AdOverlays::FullScreen()) CoverGame(true, ad->kind);
  }
};
AdOverlayModule module;

}  // namespace

int AdOverlayFullScreen::SecondsLeft() const {
  if (countdownSeconds <= 0) return 0;
  return static_cast<int>(std::ceil(std::max(0.0, countdownSeconds - shownSeconds) - 1e-9));
}

std::uint64_t AdOverlays::AddBanner(AdOverlayKind kind, std::string label, AdOverlayAnchor anchor, int width,
                                    int height, std::function<void()> onClick) {
  std::lock_guard lock(mutex);
  BannerSlot slot;
  slot.view = {nextId++, kind, std::move(label), anchor, width, height, false};
  slot.onClick = std::move(onClick);
  banners.push_back(std::move(slot));
  return banners.back().view.id;
}

void AdOverlays::SetBannerVisible(std::uint64_t id, bool visible) {
  std::lock_guard lock(mutex);
  for (auto& b : banners)
    if (b.view.id == id) b.view.visible = visible;
  PublishLocked();
}

void AdOverlays::SetBannerLabel(std::uint64_t id, std::string label) {
  std::lock_guard lock(mutex);
  for (auto& b : banners)
    if (b.view.id == id) b.view.label = label;
}

void AdOverlays::RemoveBanner(std::uint64_t id) {
  std::lock_guard lock(mutex);
  std::erase_if(banners, [id](const BannerSlot& b) { return b.view.id == id; });
  PublishLocked();
}

std::vector<AdOverlayBanner> AdOverlays::Banners() {
  std::vector<AdOverlayBanner> out;
  CopyBanners(out);
  return out;
}

void AdOverlays::CopyBanners(std::vector<AdOverlayBanner>& out) {
  std::lock_guard lock(mutex);
  out.resize(banners.size());
  for (size_t i = 0; i < banners.size(); ++i) out[i] = banners[i].view;
}

void AdOverlays::WakeOnChange(EngineModule& module) { changeWakers.Add(module); }

bool AdOverlays::AnythingOnScreen() { return onScreen.load(std::memory_order_acquire); }

bool AdOverlays::PressBanner(std::uint64_t id) {
  std::function<void()> click;
  {
    std::lock_guard lock(mutex);
    for (const auto& b : banners)
      if (b.view.id == id && b.view.visible) click = b.onClick;
    if (!click) return false;
  }
  click();
  return true;
}

std::uint64_t AdOverlays::ShowFullScreen(AdOverlayKind kind, std::string label, ClosedFn onClosed) {
  std::lock_guard lock(mutex);
  if (fullScreen) return 0;
  FullScreenSlot slot;
  slot.view.id = nextId++;
  slot.view.kind = kind;
  slot.view.label = std::move(label);
  if (kind == AdOverlayKind::Rewarded) {
    slot.view.countdownSeconds = Setting("/ads/overlay/rewardedSeconds", 15);
    slot.view.closeButtonVisible = true;  // closing early is how a person skips
  }
  slot.closeButtonSeconds = Setting("/ads/overlay/closeButtonSeconds", 1);
  slot.headlessCloseAfter = HeadlessCloseAfter(kind);
  slot.onClosed = std::move(onClosed);
  Debug::Announce("Ad shown: " + slot.view.label);
  fullScreen = std::move(slot);
  PublishLocked();
  return fullScreen->view.id;
}

std::optional<AdOverlayFullScreen> AdOverlays::FullScreen() {
  if (FullScreenId() == 0) return std::nullopt;
  std::lock_guard lock(mutex);
  if (!fullScreen) return std::nullopt;
  return fullScreen->view;
}

std::uint64_t AdOverlays::FullScreenId() { return fullScreenId.load(std::memory_order_acquire); }

bool AdOverlays::PressClose() {
  std::function<void()> done;
  {
    std::lock_guard lock(mutex);
    if (!fullScreen || !fullScreen->view.closeButtonVisible) return false;
    done = CloseLocked();
  }
  done();
  return true;
}

bool AdOverlays::PressAd() {
  std::lock_guard lock(mutex);
  if (!fullScreen) return false;
  fullScreen->clicked = true;
  return true;
}

void AdOverlays::Tick(double unscaledSeconds, bool headless) {
  if (FullScreenId() == 0) return;
  std::function<void()> done;
  {
    std::lock_guard lock(mutex);
    if (!fullScreen) return;
    auto& view = fullScreen->view;
    view.shownSeconds += unscaledSeconds;
    if (view.countdownSeconds > 0 && view.shownSeconds >= view.countdownSeconds - 1e-9) view.rewardEarned = true;
    if (view.shownSeconds >= fullScreen->closeButtonSeconds) view.closeButtonVisible = true;
    if (headless && view.shownSeconds >= fullScreen->headlessCloseAfter - 1e-9) done = CloseLocked();
  }
  if (done) done();
}

void AdOverlays::Reset() {
  std::lock_guard lock(mutex);
  banners.clear();
  fullScreen.reset();
  PublishLocked();
  gameCovered = false;
}

}  // namespace tf
