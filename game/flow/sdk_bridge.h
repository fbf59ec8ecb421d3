#pragma once
// SdkBridge: the one place where the game flow reaches the monetization SDK. Every call the
// flow makes goes through here, so the SDK's entry points can be repointed in one file, and
// tests can watch (and answer) the requests the flow makes without starting the ad networks.

#include <functional>
#include <string>
#include <vector>

#include "sdk/analytics/analytics_type.h"

class SdkBridge {
 public:
  /// What the flow needs of the SDK. The default backend forwards to MonetizationServices.
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual void ShowBanner();
    virtual void ShowInterstitial(const std::string& placementName);
    /// `onRewarded` runs on the main thread only if the video was watched to the end.
    virtual void ShowRewarded(std::function<void()> onRewarded, const std::string& placementName);
    virtual void ExtendInterstitialTime();
    virtual void ExtendAppOpenTime();
    virtual void SendAppMetricaEvent(AnalyticsType type, const std::vector<std::string>& parameters);
    virtual void ReportProgression(int level);
    /// The string value of a remote key ("" when unset).
    virtual std::string RemoteString(const std::string& key);
    virtual int SubscribeFetchComplete(std::function<void()> handler);
    /// Runs `handler` once the privacy policy is accepted (at once if it already is).
    virtual int SubscribePolicyAccepted(std::function<void()> handler);
    virtual void UnsubscribePolicyAccepted(int token);
    virtual void VisitPrivacyLink();
    virtual void MarkNewSession();
  };

  /// Swallows every call: no ads, no events, no remote values, the privacy policy taken as
  /// accepted. For runs of the game's objects without the SDK (benchmarks, mechanics tests).
  class QuietBackend : public Backend {
   public:
    void ShowBanner() override {}
    void ShowInterstitial(const std::string&) override {}
    void ShowRewarded(std::function<void()>, const std::string&) override {}
    void ExtendInterstitialTime() override {}
    void ExtendAppOpenTime() override {}
    void SendAppMetricaEvent(AnalyticsType, const std::vector<std::string>&) override {}
    void ReportProgression(int) override {}
    std::string RemoteString(const std::string&) override { return ""; }
    int SubscribeFetchComplete(std::function<void()>) override { return 0; }
    int SubscribePolicyAccepted(std::function<void()> handler) override {
      handler();
      return 0;
    }
    void UnsubscribePolicyAccepted(int) override {}
    void VisitPrivacyLink() override {}
    void MarkNewSession() override {}
  };

  /// Routes every call to `backend` (not owned; nullptr puts the SDK back). Main thread.
  static void Use(Backend* backend);
  static Backend& Get();

  /// The calls below forward to the backend in use. Main thread.
  static void ShowBanner() { Get().ShowBanner(); }
  static void ShowInterstitial(const std::string& placement) { Get().ShowInterstitial(placement); }
  static void ShowRewarded(std::function<void()> onRewarded, const std::string& placement) {
    Get().ShowRewarded(std::move(onRewarded), placement);
  }
  static void ExtendInterstitialTime() { Get().ExtendInterstitialTime(); }
  static void ExtendAppOpenTime() { Get().ExtendAppOpenTime(); }
  /// A level event: type GameData with mode, "Level_<number>" and action, in that order.
  static void SendLevelEvent(const std::string& mode, int number, const std::string& action);
  static void SendAppMetricaEvent(AnalyticsType type, const std::vector<std::string>& parameters) {
    Get().SendAppMetricaEvent(type, parameters);
  }
  static void ReportProgression(int level) { Get().ReportProgression(level); }
  static std::string RemoteString(const std::string& key) { return Get().RemoteString(key); }
  static int SubscribeFetchComplete(std::function<void()> handler) { return Get().SubscribeFetchComplete(std::move(handler)); }
  static int SubscribePolicyAccepted(std::function<void()> handler) { return Get().SubscribePolicyAccepted(std::move(handler)); }
  static void UnsubscribePolicyAccepted(int token) { Get().UnsubscribePolicyAccepted(token); }
  static void VisitPrivacyLink() { Get().VisitPrivacyLink(); }
  static void MarkNewSession() { Get().MarkNewSession(); }
};
