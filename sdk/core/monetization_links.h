#pragma once
// What the SDK core asks of the services built on top of it (analytics, ads, consent, remote
// configuration, the privacy panel and the internet panel). Those libraries depend on the core,
// so the core reaches them through these interfaces; each library installs its implementation
// when it starts (a static registration), and tests install recording doubles.
//
// Until a service is installed, its slot holds a stand-in that logs one warning per call naming
// the operation that did not happen, and reports nothing as done: no subscription is kept, no
// value is produced. The answers it must give are the network's reachability, "yes" as long as
// nothing on this build reports it unreachable (the connectivity test's own rule; it says so
// once in the log), and the ad policy, which keeps the values a fresh configuration has.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/engine/scriptable_object.h"
#include "sdk/core/tickable.h"

namespace Monetization {

/// The app as a whole moved to the background or came back to the foreground.
enum class AppState { Background = 0, Foreground = 1 };
/// "Background" or "Foreground".
const char* AppStateName(AppState state);

class IAnalyticsLink {
 public:
  virtual ~IAnalyticsLink() = default;
  /// Activates AppMetrica before the first scene loads. Main thread.
  virtual void ActivateAppMetrica() = 0;
  /// Starts the analytics networks. Main thread.
  virtual void Initialize() = 0;
  /// Sends an AppMetrica event with a ready JSON text. Main thread.
  virtual void SendAppMetricaEvent(const std::string& name, const std::string& json) = 0;
  /// Reports an error nobody caught to AppMetrica. Main thread.
  virtual void ReportUnhandledException(const std::exception& error) = 0;
};

class IAdsLink {
 public:
  virtual ~IAdsLink() = default;
  /// Starts the ad networks with the loaded ad-units configuration. Main thread.
  virtual void Initialize(tf::ScriptableObject& adUnits) = 0;
  /// Shows an app-open ad if its time gate allows. Main thread.
  virtual void ShowAppOpen() = 0;
  /// Pushes the next allowed app-open time out. Main thread.
  virtual void ExtendAppOpenTime() = 0;
  /// Whether an app-open ad may show as soon as one has loaded (the start-up's show-on-load).
  /// Main thread.
  virtual void ShowAppOpenOnLoad(bool value) = 0;
  /// Subscribes to the AdMob plug-in's app-state notification; returns a token (0: not kept).
  virtual int SubscribeAppStateChanged(std::function<void(AppState)> handler) = 0;
  /// Ends a subscription; an unknown token is ignored.
  virtual void UnsubscribeAppStateChanged(int token) = 0;
};

class IConsentLink {
 public:
  virtual ~IConsentLink() = default;
  /// Gathers consent with the loaded consent configuration; `onComplete` gets the outcome or
  /// error text. Main thread.
  virtual void Initialize(tf::ScriptableObject& configuration, std::function<void(const std::string&)> onComplete) = 0;
  /// Applies the stored consent decision to the networks on the main thread.
  virtual void UpdateConsentOnMainThread() = 0;
};

/// A local default: text, bool or 32-bit float.
using RemoteDefault = std::variant<std::string, bool, float>;

class IRemoteConfigLink {
 public:
  virtual ~IRemoteConfigLink() = default;
  /// Registers or replaces a local default. Main thread.
  virtual void AddOrUpdateValue(const std::string& key, const RemoteDefault& value) = 0;
  /// Runs `handler` after every completed and activated fetch. Main thread.
  virtual void SubscribeFetchComplete(std::function<void()> handler) = 0;
  /// The resolved text value of `key` ("" when it has none). Main thread.
  virtual std::string GetString(const std::string& key) = 0;
  /// The live ad-policy object's ShowInternetPopup. Main thread.
  virtual bool ShowInternetPopup() = 0;
  // The ad policy the ads code reads. Each answers as a freshly created configuration does
  // unless a link overrides it, so a link that carries no live object (a test double) keeps
  // the shipped policy.
  /// The live ad-policy object's UseAdmobCollapsible (fresh: true). Main thread.
  virtual bool UseAdmobCollapsible() { return true; }
  /// The live ad-policy object's DisableMaxOn2GBDevices (fresh: true). Main thread.
  virtual bool DisableMaxOn2GBDevices() { return true; }
  /// The live ad-policy object's NextInterstitialDelay in seconds (fresh: 10). Main thread.
  virtual int NextInterstitialDelay() { return 10; }
  /// Releases the remote-config service (the host object is going away). Main thread.
  virtual void Dispose() = 0;
};

class IPrivacyPanelLink {
 public:
  virtual ~IPrivacyPanelLink() = default;
  /// Runs `handler` when the player accepts the policy. Main thread.
  virtual void SubscribePolicyAccepted(std::function<void()> handler) = 0;
};

class IInternetLink {
 public:
  virtual ~IInternetLink() = default;
  /// Whether the device reports some network reachability. Main thread.
  virtual bool InternetAvailable() = 0;
  /// A new panel manager for the host's tick list, or nullptr. Main thread.
  virtual std::unique_ptr<ITickable> CreatePanelManager() = 0;
};

class MonetizationLinks {
 public:
  /// The installed service, or the logging stand-in. Main thread (any thread for Analytics).
  static IAnalyticsLink& Analytics();
  static IAdsLink& Ads();
  static IConsentLink& Consent();
  static IRemoteConfigLink& Remote();
  static IPrivacyPanelLink& PrivacyPanel();
  static IInternetLink& Internet();

  /// Installs a service; nullptr puts the logging stand-in back. Main thread, at start-up.
  static void SetAnalytics(std::shared_ptr<IAnalyticsLink> link);
  static void SetAds(std::shared_ptr<IAdsLink> link);
  static void SetConsent(std::shared_ptr<IConsentLink> link);
  static void SetRemote(std::shared_ptr<IRemoteConfigLink> link);
  static void SetPrivacyPanel(std::shared_ptr<IPrivacyPanelLink> link);
  static void SetInternet(std::shared_ptr<IInternetLink> link);
};

}  // namespace Monetization
