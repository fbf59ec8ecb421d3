/*
 * Runs whole launches of the SDK and checks what it reported through the recorded plug-in rows.
 * The panel tests launch, then accept the policy by hand, by an automated run or in an earlier
 * launch, and compare the stored preference, the subscribers and the moment analytics and consent
 * start. The button tests first complete a consent update for a region and then instantiate the
 * button's prefab, because its visibility and its form depend on that update. Stored preferences
 * outlive a launch within one test, which the second-launch test relies on.
 */
#include "sdk/consent/privacy_policy_panel.h"

#include <gtest/gtest.h>

#include "platform/android/android_plugins.h"
#include "platform/device/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/services/consent_platform.h"
#include "platform/services/service_settings.h"
#include "sdk/consent/consent_manager.h"
#include "sdk/core/monetization_preferences.h"
#include "tests/sdk/consent/consent_fixture.h"

namespace Monetization {
namespace {

using testing::SdkContentTest;

// Counts extensions of the app-open time and ignores the rest. Subscribing drops the handler and
// returns 0, so no app state change comes back through this double.
struct AdsDouble final : IAdsLink {
  int extended = 0;
  void Initialize(tf::ScriptableObject&) override {}
  void ShowAppOpen() override {}
  void ExtendAppOpenTime() override { ++extended; }
  void ShowAppOpenOnLoad(bool) override {}
  int SubscribeAppStateChanged(std::function<void(AppState)>) override { return 0; }
  void UnsubscribeAppStateChanged(int) override {}
};

class PrivacyPolicyPanelTest : public SdkContentTest {
 protected:
  // The ads link is set through a static call, so a double left in place would still be installed
  // when the next test starts.
  void TearDown() override {
    MonetizationLinks::SetAds(nullptr);
    SdkContentTest::TearDown();
  }
  // Compares the whole JSON text, so spacing and key order count. Each matching row adds 1, and a
  // result of 0 means the event was not reported.
  static size_t Extras(const std::string& json) {
    size_t n = 0;
    for (const auto& row : Rows("AppMetrica", "ReportEvent"))
      n += row.name == "Extras" && row.payload["json"] == json;
    return n;
  }
  // Finds the instantiated copy by its "(Clone)" name. The result is null when this launch showed
  // no panel, but not after accepting, which leaves the object in place.
  static tf::GameObject* Panel() { return tf::GameObject::Find("PrivacyPolicyPanel(Clone)"); }
};

TEST_F(PrivacyPolicyPanelTest, FirstLaunchHoldsTheSdkBackUntilAcceptReleasesItInOrder) {
  Launch();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_NE(tf::GameObject::Find("MonetizationDebugger"), nullptr);
  EXPECT_EQ(Extras(R"({"PrivacyPolicy":"Show"})"), 1u);
  std::vector<std::string> order;
  // The recorded text depends on whether analytics rows exist at the moment of the call. If this
  // subscriber ran ahead of the start-up's, the order check below would see the longer text and
  // fail.
  MonetizationServices::PrivacyPolicy::SubscribeOnAccept([&] {
    // The start-up's continuation subscribed first, so analytics is already starting here.
    order.push_back(Rows("FirebaseAnalytics").empty() ? "splash before start-up" : "splash");
  });
  // Subscribed and removed by its token before the press, so "dropped" must be missing from the
  // order.
  const int dropped = MonetizationServices::PrivacyPolicy::SubscribeOnAccept([&] { order.push_back("dropped"); });
  MonetizationServices::PrivacyPolicy::UnsubscribeOnAccept(dropped);

  // Five seconds is well beyond the two-second consent delay, so empty rows mean the start-up is
  // held back and not merely late.
  RunFor(5.0);
  EXPECT_TRUE(Rows("FirebaseAnalytics").empty());
  EXPECT_TRUE(Rows("Adjust").empty());
  EXPECT_TRUE(Rows("UMP").empty());
  EXPECT_FALSE(MonetizationPreferences::PrivacyPolicy.Get());

  // No frame runs between the press and the checks, so subscribers, preference and report all have
  // to be done inside PressAccept.
  ASSERT_TRUE(PrivacyPolicyPanel::PressAccept());
  EXPECT_EQ(order, std::vector<std::string>{"splash"});
  EXPECT_TRUE(MonetizationPreferences::PrivacyPolicy.Get());
  EXPECT_EQ(Extras(R"({"PrivacyPolicy":"Accepted"})"), 1u);
  EXPECT_FALSE(Panel()->GetComponent<tf::Canvas>()->enabled()) << "hidden, not destroyed";
  EXPECT_FALSE(PrivacyPolicyPanel::PressAccept()) << "nothing left to press";
  EXPECT_EQ(PrivacyPolicyPanel::PendingSubscribers(), 0);

  RunFor(3.0);
  EXPECT_FALSE(Rows("UMP", "RequestConsentInfoUpdate").empty()) << "consent 2 s after analytics";
}

TEST_F(PrivacyPolicyPanelTest, SecondLaunchSkipsThePanelAndCallsSubscribersAtOnce) {
  Launch();
  // Accepting here stores the preference that the second Launch reads. The zero count of "Show"
  // below also needs the rows of the first launch to be gone.
  ASSERT_TRUE(PrivacyPolicyPanel::PressAccept());
  Launch();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(Extras(R"({"PrivacyPolicy":"Show"})"), 0u);
  bool called = false;
  // With the policy already accepted, the callback runs inside the subscribe call. The token is
  // then 0 and nothing is left pending.
  EXPECT_EQ(MonetizationServices::PrivacyPolicy::SubscribeOnAccept([&] { called = true; }), 0);
  EXPECT_TRUE(called);
  EXPECT_EQ(PrivacyPolicyPanel::PendingSubscribers(), 0);
  RunFor(0.1);
  EXPECT_FALSE(Rows("FirebaseAnalytics").empty()) << "the start-up went straight on";
}

TEST_F(PrivacyPolicyPanelTest, AnAutomatedRunPressesAcceptAfterThePanelShowed) {
  // Has to be set before Launch. The preference is still false straight after it, so the press
  // comes with the next frame, once "Show" has been reported.
  tf::ServiceSettings::Override("/privacy/autoAccept", true);
  Launch();
  EXPECT_FALSE(MonetizationPreferences::PrivacyPolicy.Get());
  Frames(1);
  EXPECT_TRUE(MonetizationPreferences::PrivacyPolicy.Get());
  EXPECT_EQ(Extras(R"({"PrivacyPolicy":"Show"})"), 1u);
  EXPECT_EQ(Extras(R"({"PrivacyPolicy":"Accepted"})"), 1u);
}

TEST_F(PrivacyPolicyPanelTest, TheLinkOpensThePolicyAndPushesTheAppOpenAdOut) {
  auto ads = std::make_shared<AdsDouble>();
  MonetizationLinks::SetAds(ads);
  Launch();
  ASSERT_NE(Panel(), nullptr);
  // The panel's own method and the service call are two routes to the same policy. Each must
  // extend the app-open time once and open the address once, hence 2 and two entries.
  Panel()->GetComponent<PrivacyPolicyPanel>()->VisitLink();
  MonetizationServices::PrivacyPolicy::VisitLink();
  EXPECT_EQ(ads->extended, 2);
  EXPECT_EQ(tf::Device::OpenedURLs(),
            (std::vector<std::string>{"https://tidewharf.test/tinyfixes/privacy", "https://tidewharf.test/tinyfixes/privacy"}));
}

class ConsentPreferencesButtonTest : public SdkContentTest {
 protected:
  // The button as the settings screen holds it, after the consent update of `region`.
  ConsentPreferencesButton* MakeButton(const char* region) {
    // The region is set before the request that reads it, and half a second lets the update
    // finish. Only then is the prefab created, so the button starts with the answer known.
    tf::ServiceSettings::Override("/consent/region", region);
    tf::ConsentPlatform::RequestConsentInfoUpdate({}, {});
    RunFor(0.5);
    tf::GameObject* root = tf::Instantiate(tf::Resources::LoadPrefab("Panels/ConsentPreferencesButton"));
    EXPECT_NE(root, nullptr);
    parent = root;
    auto* button = tf::GameObject::Find("ConsentPreferencesButton");
    // Null when no such object is found; a test that uses the button has to assert it first.
    return button ? button->GetComponent<ConsentPreferencesButton>() : nullptr;
  }
  // Keeps the prefab's root between calls, so a test can check whether it is active and destroy it
  // before making another.
  tf::Ref<tf::GameObject> parent;
};

TEST_F(ConsentPreferencesButtonTest, ShownOnlyToUsersTheConsentPlatformRegulates) {
  for (const char* region : {"other", "eea"}) {
    SCOPED_TRACE(region);
    // On the second region the first button still exists. Destroying it and running a frame keeps
    // the search by name in MakeButton from finding the old one.
    if (parent) {
      tf::Destroy(parent.get());
      Frames(1);
    }
    MakeButton(region);
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->activeSelf(), std::string(region) == "eea");
  }
}

TEST_F(ConsentPreferencesButtonTest, OpeningTwiceWhileLoadingAsksOnceAndAnAnswerAppliesTheChoice) {
  tf::ServiceSettings::Override("/consent/choice", "reject");
  ConsentPreferencesButton* button = MakeButton("eea");
  ASSERT_NE(button, nullptr);
  tf::AndroidToasts::ClearShown();
  button->OpenSettings();
  // Arrives while the first request is still loading, so it must add neither a second form nor a
  // second toast.
  button->OpenSettings();
  EXPECT_TRUE(button->isLoading());
  EXPECT_EQ(Rows("UMP", "ShowPrivacyOptionsForm").size(), 1u);
  ASSERT_EQ(tf::AndroidToasts::Shown().size(), 1u);
  EXPECT_EQ(tf::AndroidToasts::Shown()[0].text, "Loading Consent!");

  // Set to true by hand while the form is open, so the false read after the answer can only come
  // from applying the "reject" choice.
  MonetizationPreferences::PersonalizedAds.Set(true);
  RunFor(2.5);
  EXPECT_FALSE(button->isLoading());
  EXPECT_FALSE(MonetizationPreferences::PersonalizedAds.Get()) << "the purpose check ran on the new answer";
  EXPECT_TRUE(MonetizationPreferences::ConsentEuropeanArea.Get());

  // Outside the area the platform refuses; the error is logged and the button is free again.
  tf::ServiceSettings::Override("/consent/region", "other");
  tf::ConsentPlatform::RequestConsentInfoUpdate({}, {});
  RunFor(0.5);
  tf::DeviceLogCapture log;
  button->OpenSettings();
  RunFor(1.0);
  EXPECT_FALSE(button->isLoading());
  EXPECT_EQ(log.Count(tf::LogType::Error, "[Consent] Failed to show privacy options with error : "), 1);
}

}  // namespace
}  // namespace Monetization
