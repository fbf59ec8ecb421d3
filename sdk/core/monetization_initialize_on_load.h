#pragma once
// The SDK's start-up. The engine runs Activate before the first scene loads and
// OnGameInitialized right after it has loaded; nothing in the game has to call either.
//
// Order: Activate (session count + 1, AppMetrica) -> OnGameInitialized (automatic start unless
// SDKConfiguration says otherwise) -> Initialize (host object, screen kept awake, remote
// defaults, privacy panel) -> policy accepted, now or when the player accepts -> online (checked
// every 1000 ms) -> analytics -> ad networks 1.0 s later -> consent 2.0 s after analytics, both
// delays counted by the host's ticks in unscaled time.
//
// A missing configuration object stops only the step that needs it, with one error line naming
// its resource path; the steps already done stay done.

#include <future>
#include <string>

namespace Monetization {

class MonetizationInitializeOnLoad {
 public:
  static inline const std::string Version = "5.1.0-beta3";

  /// Counts the session and activates AppMetrica. Main thread, before the first scene loads.
  static void Activate();
  /// Starts the SDK when SDKConfiguration.AutoInitialize is on. Main thread, after the first scene loaded.
  static void OnGameInitialized();
  /// Creates the host and runs the start-up; the task is complete on return. A second call in
  /// the same run only logs a warning. Main thread.
  static std::future<void> Initialize();
  /// Shows the privacy panel on a launch that has not accepted the policy yet. Main thread.
  static void LoadPrivacyPolicyPanel();
  /// Waits for the network, then starts analytics and schedules ads and consent. Main thread.
  static void OnAccepted();
  /// Starts the ad networks with the ad-units configuration. Main thread.
  static void InitAds();
  /// Gathers consent with the consent configuration. Main thread.
  static void GatherConsent();
  /// Registers the SDK's remote-config defaults and its fetch handler. Main thread.
  static void SetDefaultRemoteValues();
  /// Opens the privacy policy's address in the browser. Main thread.
  static void VisitPrivacyPolicy();
};

}  // namespace Monetization
