/*
 * One object stands in for six service interfaces, so calls to different services can be compared
 * by position in a single list. Handlers given to it are kept in public members for a test to fire
 * by hand, and plain fields supply the answers it returns. Install places it in the global link
 * slots before the code under test runs, and Uninstall empties those slots afterwards.
 */
#pragma once
// Test doubles for the services the SDK core calls into: every call lands in one journal, in
// order, so start-up tests can assert what ran and when.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/monetization_links.h"

namespace Monetization::testing {

// Must be owned by a shared_ptr before Install is called, since shared_from_this throws
// std::bad_weak_ptr on an object without such an owner.
struct RecordingLinks final : IAnalyticsLink,
                              IAdsLink,
                              IConsentLink,
                              IRemoteConfigLink,
                              IPrivacyPanelLink,
                              IInternetLink,
                              std::enable_shared_from_this<RecordingLinks> {
  std::vector<std::string> journal;
  bool online = true;
  bool showInternetPopup = true;
  std::string adsSettings;
  // These stay empty until the code under test subscribes; calling an empty std::function throws
  // std::bad_function_call.
  std::function<void()> accepted, fetchComplete;
  std::function<void(AppState)> appState;
  std::function<void(const std::string&)> consentDone;
  // Ticks are counted here instead of being noted, which keeps per-frame calls from flooding the
  // journal.
  int panelTicks = 0;

  void Note(std::string line) { journal.push_back(std::move(line)); }
  // Matches a complete line, not a prefix: "Ads.Unsubscribe" doesn't find "Ads.Unsubscribe 7".
  bool Saw(const std::string& line) const {
    for (const auto& l : journal)
      if (l == line) return true;
    return false;
  }

  void ActivateAppMetrica() override { Note("AppMetrica.Activate"); }
  void Initialize() override { Note("Analytics.Initialize"); }
  void SendAppMetricaEvent(const std::string& name, const std::string& json) override {
    Note("AppMetrica.Event " + name + " " + json);
  }
  void ReportUnhandledException(const std::exception& e) override { Note(std::string("AppMetrica.Unhandled ") + e.what()); }

  void Initialize(tf::ScriptableObject& adUnits) override { Note("Ads.Initialize"); }
  void ShowAppOpen() override { Note("Ads.ShowAppOpen"); }
  void ExtendAppOpenTime() override { Note("Ads.ExtendAppOpenTime"); }
  void ShowAppOpenOnLoad(bool value) override { Note(std::string("Ads.ShowAppOpenOnLoad ") + (value ? "True" : "False")); }
  // Leaves no journal line. The token is fixed at 7, so a caller that hands back what it was given
  // produces "Ads.Unsubscribe 7". One handler is held, and a second subscription replaces the
  // first.
  int SubscribeAppStateChanged(std::function<void(AppState)> handler) override {
    appState = std::move(handler);
    return 7;
  }
  void UnsubscribeAppStateChanged(int token) override { Note("Ads.Unsubscribe " + std::to_string(token)); }

  void Initialize(tf::ScriptableObject& configuration, std::function<void(const std::string&)> done) override {
    Note("Consent.Initialize");
    consentDone = std::move(done);
  }
  void UpdateConsentOnMainThread() override { Note("Consent.Update"); }

  void AddOrUpdateValue(const std::string& key, const RemoteDefault& value) override {
    // Strings are quoted so that a text default and a number stay distinguishable: key="3" against
    // key=3. The bool branch has to come before std::to_string, which would print 1 or 0. A
    // floating-point 0.15 falls to the last branch and is noted as 0.150000.
    std::string text = std::visit(
        [](const auto& v) -> std::string {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) return "\"" + v + "\"";
          else if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
          else return std::to_string(v);
        },
        value);
    Note("Remote.Default " + key + "=" + text);
  }
  void SubscribeFetchComplete(std::function<void()> handler) override {
    Note("Remote.SubscribeFetch");
    fetchComplete = std::move(handler);
  }
  // Answers with adsSettings whatever key is asked for.
  std::string GetString(const std::string&) override { return adsSettings; }
  bool ShowInternetPopup() override { return showInternetPopup; }
  void Dispose() override { Note("Remote.Dispose"); }

  void SubscribePolicyAccepted(std::function<void()> handler) override {
    Note("Privacy.Subscribe");
    accepted = std::move(handler);
  }

  bool InternetAvailable() override { return online; }
  // The manager keeps a raw pointer back to this object, so the double must outlive any manager it
  // creates.
  std::unique_ptr<ITickable> CreatePanelManager() override {
    struct Manager : ITickable {
      RecordingLinks* owner;
      void Tick() override { ++owner->panelTicks; }
    };
    auto m = std::make_unique<Manager>();
    m->owner = this;
    return m;
  }

  /// Installs this double in every slot.
  void Install() {
    // The slots receive the same shared owner, so whichever interface is called, the line lands in
    // this one journal.
    auto self = shared_from_this();
    MonetizationLinks::SetAnalytics(self);
    MonetizationLinks::SetAds(self);
    MonetizationLinks::SetConsent(self);
    MonetizationLinks::SetRemote(self);
    MonetizationLinks::SetPrivacyPanel(self);
    MonetizationLinks::SetInternet(self);
  }
  // Static, so teardown can clear the slots without holding the instance that filled them.
  static void Uninstall() {
    MonetizationLinks::SetAnalytics(nullptr);
    MonetizationLinks::SetAds(nullptr);
    MonetizationLinks::SetConsent(nullptr);
    MonetizationLinks::SetRemote(nullptr);
    MonetizationLinks::SetPrivacyPanel(nullptr);
    MonetizationLinks::SetInternet(nullptr);
  }
};

}  // namespace Monetization::testing
