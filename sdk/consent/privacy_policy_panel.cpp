/*
 * Holds back the work that needs the player's agreement until the privacy policy is accepted, and
 * lets the player reopen the consent options later. Callbacks wait in one static list shared by
 * all panels. The button, PressAccept and the automatic press in Start lead to Accept, which
 * stores the answer, empties the list into calls, hides the canvas and reports the event.
 * ConsentPreferencesButton works apart from this: it asks the consent flow for the options form
 * and, on success, queues the new decision for the networks.
 */
#include "sdk/consent/privacy_policy_panel.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/services/appmetrica_service.h"
#include "platform/services/service_settings.h"
#include "sdk/consent/consent_manager.h"
#include "sdk/core/message.h"
#include "sdk/core/mobile_toast.h"
#include "sdk/core/monetization_debugger.h"
#include "sdk/core/monetization_initialize_on_load.h"
#include "sdk/core/lock_free_subscribers.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"

namespace Monetization {
namespace {

// Built on first use, so a subscription made during another file's static initialisation already
// finds the list.
LockFreeSubscribers<Action>& Subscribers() {
  static LockFreeSubscribers<Action> subscribers;
  return subscribers;
}

// The panel that is up, for the accept press of the command line; main thread only.
tf::Ref<PrivacyPolicyPanel> shownPanel;

// Reported straight to AppMetrica: the panel shows before analytics has started.
void ReportExtras(const char* value) {
  // For "Show" the payload is {"PrivacyPolicy":"Show"}.
  tf::AppMetricaService::ReportEvent("Extras", nlohmann::json{{"PrivacyPolicy", value}}.dump());
}

class PrivacyPanelLink final : public IPrivacyPanelLink {
 public:
  void SubscribePolicyAccepted(std::function<void()> handler) override {
    PrivacyPolicyPanel::SubscribeOnPolicyAccepted(std::move(handler));
  }
};

const bool installed = [] {
  MonetizationLinks::SetPrivacyPanel(std::make_shared<PrivacyPanelLink>());
  return true;
}();

}  // namespace

// An empty callback is turned away here, so Accept can call each handler without a check. The
// result 0 covers both cases in which nothing is kept: an empty callback and one that has just
// been called.
int PrivacyPolicyPanel::SubscribeOnPolicyAccepted(Action callback) {
  if (!callback) return 0;
  if (MonetizationPreferences::PrivacyPolicy.Get()) {
    callback();
    return 0;
  }
  return Subscribers().Subscribe(std::move(callback));
}

void PrivacyPolicyPanel::UnsubscribeOnPolicyAccepted(int token) { Subscribers().Unsubscribe(token); }

int PrivacyPolicyPanel::PendingSubscribers() { return static_cast<int>(Subscribers().Snapshot().size()); }

bool PrivacyPolicyPanel::PressAccept() {
  PrivacyPolicyPanel* panel = shownPanel.get();
  // Accept disables the canvas, so a second press on the same panel ends here with false.
  if (!panel || !panel->m_Canvas || !panel->m_Canvas->enabled()) return false;
  if (panel->acceptButton)
    panel->acceptButton->Press();
  else
    panel->Accept();
  return true;
}

void PrivacyPolicyPanel::Awake() {
  shownPanel = tf::Ref<PrivacyPolicyPanel>(this);
  tf::GameObject::Create("MonetizationDebugger")->AddComponent<MonetizationDebugger>();
  ReportExtras("Show");
}

// Start runs after Awake has registered the panel. Comparing with shownPanel keeps an older panel
// from pressing the button of a newer one.
void PrivacyPolicyPanel::Start() {
  // A person reads the panel for at least a frame; so does an automated run.
  if (tf::ServiceSettings::Value<bool>("/privacy/autoAccept", false) && shownPanel.get() == this) PressAccept();
}

void PrivacyPolicyPanel::OnDestroy() {
  // The list outlives the panel, so callbacks still waiting are dropped uncalled instead of
  // carrying over to the next panel. After Accept it has normally been emptied already.
  Subscribers().TakeAll();
}

void PrivacyPolicyPanel::Accept() {
  // Stored before the list is emptied: a handler that subscribes another callback then has it
  // called at once, instead of adding it to a list that has already been taken.
  MonetizationPreferences::PrivacyPolicy.Set(true);
  // TakeAll empties the list before the first handler runs, so a repeated Accept does not call the
  // same handlers again.
  for (auto& subscriber : Subscribers().TakeAll()) subscriber.handler();
  if (m_Canvas) m_Canvas->SetEnabled(false);
  ReportExtras("Accepted");
}

void PrivacyPolicyPanel::VisitLink() { MonetizationInitializeOnLoad::VisitPrivacyPolicy(); }

void ConsentPreferencesButton::Awake() {
  // The requirement is read once, at Awake; a status that changes later does not show or hide the
  // button.
  if (buttonParent) buttonParent->SetActive(ConsentManager::UMP().PrivacyOptionsRequired());
}

void ConsentPreferencesButton::OpenSettings() {
  // A plain check followed by a set is enough, because the main thread alone starts requests; the
  // platform's answer only clears the flag.
  if (*isLoading_) return;
  *isLoading_ = true;
  MobileToast::Show("Loading Consent!", false);
  ConsentManager::UMP().ShowPrivacyOptionsForm([loading = isLoading_](const std::optional<std::string>& error) {
    *loading = false;
    if (error) {
      Message::LogError(Tag::Consent, "Failed to show privacy options with error : " + *error);
      return;
    }
    // By now the flow has refreshed the stored flags. This runs on the platform's thread, hence
    // the queued update rather than a direct ApplyStoredConsent.
    ConsentManager::UpdateConsentOnMainThread();
  });
}

TF_REGISTER(PrivacyPolicyPanel) {
  type.Base<tf::Behaviour>()
      .Field("m_Canvas", &PrivacyPolicyPanel::m_Canvas)
      .Field("acceptButton", &PrivacyPolicyPanel::acceptButton)
      .Operation("Accept", &PrivacyPolicyPanel::Accept)
      .Operation("VisitLink", &PrivacyPolicyPanel::VisitLink);
}

TF_REGISTER(ConsentPreferencesButton) {
  type.Base<tf::Behaviour>()
      .Field("buttonParent", &ConsentPreferencesButton::buttonParent)
      .Operation("OpenSettings", &ConsentPreferencesButton::OpenSettings);
}

}  // namespace Monetization

namespace Monetization::MonetizationServices::PrivacyPolicy {

// Tokens are those of PrivacyPolicyPanel, so either pair of functions can cancel the other's
// subscription.
int SubscribeOnAccept(Action callback) { return PrivacyPolicyPanel::SubscribeOnPolicyAccepted(std::move(callback)); }

void UnsubscribeOnAccept(int token) { PrivacyPolicyPanel::UnsubscribeOnPolicyAccepted(token); }

void VisitLink() { MonetizationInitializeOnLoad::VisitPrivacyPolicy(); }

}  // namespace Monetization::MonetizationServices::PrivacyPolicy
