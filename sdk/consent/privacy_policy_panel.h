#pragma once
// PrivacyPolicyPanel: the first-launch privacy-policy panel. Everything that needs the player's
// agreement (the SDK's start-up, the splash's scene change) subscribes to its acceptance; Accept
// stores it, releases every subscriber once in subscription order and hides the panel. Once the
// policy is accepted, a new subscriber is called during its own subscription and never kept.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "sdk/core/tickable.h"

namespace Monetization {

class PrivacyPolicyPanel : public tf::Behaviour {
 public:
  tf::Ref<tf::Canvas> m_Canvas;
  /// The accept button, for the command line's and a script's press.
  tf::Ref<tf::Button> acceptButton;

  /// Calls `callback` now when the policy is accepted, else keeps it for Accept. Returns a token
  /// for Unsubscribe (0 when it was not kept). Any thread; the kept list changes lock-free.
  static int SubscribeOnPolicyAccepted(Action callback);
  /// Forgets a kept subscriber; an unknown token is ignored. Any thread.
  static void UnsubscribeOnPolicyAccepted(int token);
  /// Kept subscribers waiting for acceptance. Main thread.
  static int PendingSubscribers();
  /// Presses the accept button of the panel on screen; false when no panel is up. Main thread.
  static bool PressAccept();

  void Awake() override;
  /// Presses accept by itself when the run was told to (--accept-privacy, "/privacy/autoAccept").
  void Start() override;
  void OnDestroy() override;
  /// The accept button's operation. Main thread.
  void Accept();
  /// The link button's operation: opens the privacy policy in the browser. Main thread.
  void VisitLink();
};

class ConsentPreferencesButton : public tf::Behaviour {
 public:
  /// Shown exactly when the consent platform requires privacy options for this user.
  tf::Ref<tf::GameObject> buttonParent;

  void Awake() override;
  /// The button's operation: opens the privacy options, ignored while they are loading. Main thread.
  void OpenSettings();
  /// Whether the privacy options are being requested. Any thread.
  bool isLoading() const { return isLoading_->load(); }

 private:
  // Shared with the platform's answer, which may arrive after this button is gone.
  std::shared_ptr<std::atomic<bool>> isLoading_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Monetization

namespace Monetization::MonetizationServices::PrivacyPolicy {
/// Runs `callback` once the privacy policy is accepted (at once if it already is); returns the
/// token for UnsubscribeOnAccept (0 when called at once). Main thread.
int SubscribeOnAccept(Action callback);
/// Forgets a subscriber. Main thread.
void UnsubscribeOnAccept(int token);
/// Opens the privacy policy in the browser, pushing the next app-open ad out. Main thread.
void VisitLink();
}  // namespace Monetization::MonetizationServices::PrivacyPolicy
