#include "sdk/core/monetization_links.h"

#include <atomic>
#include <mutex>

#include "sdk/core/message.h"

namespace Monetization {
namespace {

void Skipped(Tag tag, const std::string& operation, const char* service) {
  Message::LogWarning(tag, operation + " skipped: " + service + " is not part of this build yet");
}

class UnlinkedAnalytics final : public IAnalyticsLink {
 public:
  void ActivateAppMetrica() override { Skipped(Tag::Appmetrica, "AppMetricaAnalyticsNetwork.Activate", "AppMetrica"); }
  void Initialize() override { Skipped(Tag::SDK, "AnalyticsManager.Initialize", "analytics"); }
  // The JSON text is dropped; only the event name reaches the log.
  void SendAppMetricaEvent(const std::string& name, const std::string&) override {
    Skipped(Tag::Appmetrica, "AnalyticsManager.SendAppMetricaEvent(\"" + name + "\")", "analytics");
  }
  void ReportUnhandledException(const std::exception& error) override {
    Skipped(Tag::Appmetrica, std::string("ReportUnhandledException(") + error.what() + ")", "AppMetrica");
  }
};

class UnlinkedAds final : public IAdsLink {
 public:
  void Initialize(tf::ScriptableObject&) override { Skipped(Tag::SDK, "AdsManager.Initialize", "the ads manager"); }
  void ShowAppOpen() override { Skipped(Tag::SDK, "AdsManager.ShowAppOpen", "the ads manager"); }
  void ExtendAppOpenTime() override { Skipped(Tag::SDK, "AdsManager.ExtendAppOpenTime", "the ads manager"); }
  void ShowAppOpenOnLoad(bool) override { Skipped(Tag::SDK, "AdsManager.ShowAppOpenOnLoad", "the ads manager"); }
  // The handler is destroyed uncalled, so app-state changes never reach the subscriber. The runner
  // stores the returned 0 and passes it back when it is destroyed.
  int SubscribeAppStateChanged(std::function<void(AppState)>) override {
    Skipped(Tag::Admob, "AppStateEventNotifier subscription", "the AdMob plug-in");
    return 0;
  }
  // Silent because no subscription was kept, so there is nothing to end.
  void UnsubscribeAppStateChanged(int) override {}
};

class UnlinkedConsent final : public IConsentLink {
 public:
  // The completion callback is discarded without being called; a caller must not rely on it to
  // continue.
  void Initialize(tf::ScriptableObject&, std::function<void(const std::string&)>) override {
    Skipped(Tag::Consent, "ConsentManager.UMP.Initialize", "consent");
  }
  void UpdateConsentOnMainThread() override {
    Skipped(Tag::Consent, "ConsentManager.UpdateConsentOnMainThread", "consent");
  }
};

class UnlinkedRemote final : public IRemoteConfigLink {
 public:
  void AddOrUpdateValue(const std::string& key, const RemoteDefault&) override {
    Skipped(Tag::Firebase, "RemoteConfigManager.AddOrUpdateValue(\"" + key + "\")", "remote configuration");
  }
  void SubscribeFetchComplete(std::function<void()>) override {
    Skipped(Tag::Firebase, "RemoteConfigManager.OnFetchComplete subscription", "remote configuration");
  }
  // Empty is also the answer for a key without a value, so callers cannot tell the two cases
  // apart.
  std::string GetString(const std::string& key) override {
    Skipped(Tag::Firebase, "RemoteConfigManager.GetRemoteValue(\"" + key + "\")", "remote configuration");
    return {};
  }
  // With false the runner creates no internet panel manager.
  bool ShowInternetPopup() override {
    Skipped(Tag::Firebase, "RemoteConfigManager.Configuration.ShowInternetPopup", "remote configuration");
    return false;
  }
  // The ad policy falls back to the shipped values: MAX stays off on small devices, and the
  // interstitial cooldown keeps its 10 s.
  bool UseAdmobCollapsible() override {
    Skipped(Tag::Firebase, "RemoteConfigManager.Configuration.UseAdmobCollapsible", "remote configuration");
    // The qualified name calls the base version directly, which keeps the default value in the
    // interface alone. Unqualified, the call would dispatch back to this override and recurse
    // without end.
    return IRemoteConfigLink::UseAdmobCollapsible();
  }
  bool DisableMaxOn2GBDevices() override {
    Skipped(Tag::Firebase, "RemoteConfigManager.Configuration.DisableMaxOn2GBDevices", "remote configuration");
    return IRemoteConfigLink::DisableMaxOn2GBDevices();
  }
  int NextInterstitialDelay() override {
    Skipped(Tag::Firebase, "RemoteConfigManager.Configuration.NextInterstitialDelay", "remote configuration");
    return IRemoteConfigLink::NextInterstitialDelay();
  }
  void Dispose() override { Skipped(Tag::Firebase, "RemoteConfigManager.Dispose", "remote configuration"); }
};

class UnlinkedPrivacyPanel final : public IPrivacyPanelLink {
 public:
  void SubscribePolicyAccepted(std::function<void()>) override {
    Skipped(Tag::SDK, "PrivacyPolicyPanel.OnPolicyAcceptedEvent subscription", "the privacy panel");
  }
};

class UnlinkedInternet final : public IInternetLink {
 public:
  bool InternetAvailable() override {
    if (!told_.exchange(true))
      Message::LogWarning(Tag::SDK,
                          "InternetPanelManager.InternetAvailable: no connectivity test in this build yet; "
                          "nothing reports the network unreachable");
    return true;
  }
  std::unique_ptr<ITickable> CreatePanelManager() override {
    Skipped(Tag::SDK, "InternetPanelManager creation", "the internet panel");
    return nullptr;
  }

 private:
  std::atomic<bool> told_{false};
};

template <class Interface, class Standin>
struct Slot {
  std::mutex mutex;
  std::shared_ptr<Interface> link = std::make_shared<Standin>();
  // Handed out by reference: a replaced link stays alive for callers that still hold it.
  std::vector<std::shared_ptr<Interface>> retired;

  // The reference outlives the lock. It stays valid after a later Set, but keeps pointing at the
  // service that was current when it was taken.
  Interface& Get() {
    std::lock_guard lock(mutex);
    return *link;
  }
  void Set(std::shared_ptr<Interface> next) {
    std::lock_guard lock(mutex);
    retired.push_back(std::move(link));
    link = next ? std::move(next) : std::make_shared<Standin>();
  }
};

// A function-local static is built on first use, with thread-safe initialisation. A static
// registration in another source file can therefore install its service before this file's own
// statics would have been set up.
Slot<IAnalyticsLink, UnlinkedAnalytics>& analytics() { static Slot<IAnalyticsLink, UnlinkedAnalytics> s; return s; }
Slot<IAdsLink, UnlinkedAds>& ads() { static Slot<IAdsLink, UnlinkedAds> s; return s; }
Slot<IConsentLink, UnlinkedConsent>& consent() { static Slot<IConsentLink, UnlinkedConsent> s; return s; }
Slot<IRemoteConfigLink, UnlinkedRemote>& remote() { static Slot<IRemoteConfigLink, UnlinkedRemote> s; return s; }
Slot<IPrivacyPanelLink, UnlinkedPrivacyPanel>& privacy() { static Slot<IPrivacyPanelLink, UnlinkedPrivacyPanel> s; return s; }
Slot<IInternetLink, UnlinkedInternet>& internet() { static Slot<IInternetLink, UnlinkedInternet> s; return s; }

}  // namespace

// A value other than Foreground reads as "Background".
const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

// Each call looks the slot up again, so fetching the service at the point of use picks up a
// replacement.
IAnalyticsLink& MonetizationLinks::Analytics() { return analytics().Get(); }
IAdsLink& MonetizationLinks::Ads() { return ads().Get(); }
IConsentLink& MonetizationLinks::Consent() { return consent().Get(); }
IRemoteConfigLink& MonetizationLinks::Remote() { return remote().Get(); }
IPrivacyPanelLink& MonetizationLinks::PrivacyPanel() { return privacy().Get(); }
IInternetLink& MonetizationLinks::Internet() { return internet().Get(); }

void MonetizationLinks::SetAnalytics(std::shared_ptr<IAnalyticsLink> link) { analytics().Set(std::move(link)); }
void MonetizationLinks::SetAds(std::shared_ptr<IAdsLink> link) { ads().Set(std::move(link)); }
void MonetizationLinks::SetConsent(std::shared_ptr<IConsentLink> link) { consent().Set(std::move(link)); }
void MonetizationLinks::SetRemote(std::shared_ptr<IRemoteConfigLink> link) { remote().Set(std::move(link)); }
void MonetizationLinks::SetPrivacyPanel(std::shared_ptr<IPrivacyPanelLink> link) { privacy().Set(std::move(link)); }
void MonetizationLinks::SetInternet(std::shared_ptr<IInternetLink> link) { internet().Set(std::move(link)); }

}  // namespace Monetization
