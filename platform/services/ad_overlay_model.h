#pragma once
// What the ad network stand-ins put on screen: banner strips at their anchor and at most one
// full-screen ad (interstitial, rewarded, app-open) with a close button; a rewarded ad also
// counts down and grants its reward only when watched to the end.
//
// While a full-screen ad is up it covers the game as an activity of the app's own would on a
// phone: from the end of the frame that showed it until it closes, the game has lost focus and
// is paused (Application::NotifyPause with PauseCause::Covered; the journal's service "App"
// records "GamePaused" and "GameResumed"), and the app stays in the foreground.
//
// The model is the whole truth of the presentation; a drawing pass only paints it. It advances
// once per frame on unscaled time. Headless runs close full-screen ads on their own after the
// configured times; window runs wait for the person to press the close button (a rewarded ad
// closed before its countdown ends is a skip).
//
// Settings ("ads" section of content/services.json), all in seconds of unscaled time:
//   /ads/overlay/interstitialSeconds  headless close of an interstitial     (default 5)
//   /ads/overlay/appOpenSeconds       headless close of an app-open ad      (default 4)
//   /ads/overlay/rewardedSeconds      rewarded countdown                     (default 15)
//   /ads/overlay/rewardedWatch        headless: watch to the end (true) or skip (default true)
//   /ads/overlay/rewardedSkipSeconds  headless: when a skipped rewarded ad closes (default 3)
//   /ads/overlay/closeButtonSeconds   window runs: delay before the close button appears
//                                     (default 1; a rewarded ad shows it at once, as a skip)

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class EngineModule;

enum class AdOverlayKind { Banner, MRec, Interstitial, Rewarded, AppOpen };

/// Where a banner strip sits on the screen.
enum class AdOverlayAnchor { TopCenter, TopLeft, TopRight, Center, BottomCenter, BottomLeft, BottomRight };

/// One banner or medium rectangle strip.
struct AdOverlayBanner {
  std::uint64_t id = 0;
  AdOverlayKind kind = AdOverlayKind::Banner;
  std::string label;  // "AppLovin MAX banner · <network>"
  AdOverlayAnchor anchor = AdOverlayAnchor::BottomCenter;
  int width = 320;  // dp; -1 = full screen width
  int height = 50;
  bool visible = false;
};

/// How a full-screen ad ended.
struct AdOverlayOutcome {
  bool rewardEarned = false;  // rewarded ads only: watched to the end
  bool clicked = false;
};

/// The full-screen ad on screen.
struct AdOverlayFullScreen {
  std::uint64_t id = 0;
  AdOverlayKind kind = AdOverlayKind::Interstitial;
  std::string label;
  double shownSeconds = 0;        // unscaled seconds on screen so far
  double countdownSeconds = 0;    // rewarded: length of the countdown; 0 otherwise
  bool closeButtonVisible = false;
  bool rewardEarned = false;
  /// Rewarded: whole seconds left on the countdown (what the overlay prints); 0 otherwise.
  int SecondsLeft() const;
};

class AdOverlays {
 public:
  using ClosedFn = std::function<void(const AdOverlayOutcome&)>;

  /// Adds a hidden banner strip; `onClick` runs (main thread) when the person taps it.
  /// Returns its id. Any thread.
  static std::uint64_t AddBanner(AdOverlayKind kind, std::string label, AdOverlayAnchor anchor, int width, int height,
                                 std::function<void()> onClick = {});
  /// Shows or hides a strip; an unknown id is ignored. Any thread.
  static void SetBannerVisible(std::uint64_t id, bool visible);
  /// Changes a strip's text (a new creative after a refresh); unknown ids are ignored. Any thread.
  static void SetBannerLabel(std::uint64_t id, std::string label);
  /// Removes a strip; an unknown id is ignored. Any thread.
  static void RemoveBanner(std::uint64_t id);
  /// Copies of every strip, in the order added. Any thread.
  static std::vector<AdOverlayBanner> Banners();
  /// The same copies into `out`, reusing its storage (a pass that copies every frame). Any thread.
  static void CopyBanners(std::vector<AdOverlayBanner>& out);
  /// Whether a full-screen ad or a visible strip is on screen: one atomic read, for the frame
  /// loop's passes that have nothing to do otherwise. Any thread.
  static bool AnythingOnScreen();

  /// Puts a full-screen ad on screen; `onClosed` runs on the main thread (during the frame
  /// tick or inside PressClose) once it is gone. Returns 0 and shows nothing when another
  /// full-screen ad is already up (the caller reports a show failure). Any thread.
  static std::uint64_t ShowFullScreen(AdOverlayKind kind, std::string label, ClosedFn onClosed);
  /// The full-screen ad on screen, if any. Any thread.
  static std::optional<AdOverlayFullScreen> FullScreen();
  /// The id of the full-screen ad on screen, 0 with none; one atomic read. Any thread.
  static std::uint64_t FullScreenId();
  /// The person pressed the close button: false when no button is visible. Main thread.
  static bool PressClose();
  /// The person tapped the full-screen ad itself; its outcome then reports a click. False with
  /// no ad up. Main thread.
  static bool PressAd();
  /// The person tapped a visible strip; its onClick runs. False when unknown or hidden.
  /// Main thread.
  static bool PressBanner(std::uint64_t id);

  /// Advances the full-screen ad by `unscaledSeconds`; `headless` selects the automatic close.
  /// The engine module calls this once per frame. Main thread.
  static void Tick(double unscaledSeconds, bool headless);
  /// Forgets every strip and the full-screen ad without calling back (a fresh engine run).
  static void Reset();
  /// Wakes `module` whenever what is on screen changes (any thread), so a module that only acts
  /// on the presentation may sleep while nothing is up. From the module's constructor (static
  /// initialisation).
  static void WakeOnChange(EngineModule& module);
};

}  // namespace tf
