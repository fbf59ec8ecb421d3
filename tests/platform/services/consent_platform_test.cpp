/*
 * Drives the consent platform through simulated time and checks its answers, the stored
 * preferences, the focus and the journal. A test overrides settings, hands over the callback of an
 * Answer, lets RunFor pass the latency and then reads what the callback recorded. A form request
 * follows a finished info update, which settles whether a form is due. Settings, preferences, the
 * open form and the journal are shared by the whole process, so the fixture resets settings,
 * preferences and journal before each test, and loops over cases clear the preferences again.
 */
#include "platform/services/consent_platform.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/engine/application.h"
#include "platform/services/consent_form_model.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// One answer of the platform, with the thread it arrived on.
struct Answer {
  std::mutex mutex;
  int calls = 0;
  std::optional<ConsentFormError> error;
  std::thread::id thread;
  // The returned function keeps a pointer to this Answer, so the Answer must outlive the request.
  // It runs on the platform's thread, hence the lock. A success stores an empty `error`, so
  // `calls` is what tells a success from no answer yet.
  ConsentPlatform::DoneFn Fn() {
    return [this](const std::optional<ConsentFormError>& e) {
      std::lock_guard lock(mutex);
      ++calls;
      error = e;
      thread = std::this_thread::get_id();
    };
  }
};

class ConsentPlatformTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
    // The region cases list this same id as a test device, so it must be set after Reset(), which
    // drops overrides.
    ServiceSettings::Override("/consent/deviceId", "00112233445566778899AABBCCDDEEFF");
    ConsentPlatform::SetPreferences(nullptr);
    Application::NotifyFocus(true);
    Journal::Clear();
  }
  void TearDown() override {
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  // Half a second is enough for the update to answer. A failed ASSERT here leaves only this
  // helper; the calling test goes on.
  void Update(ConsentRequestParameters parameters = {}) {
    Answer answer;
    ConsentPlatform::RequestConsentInfoUpdate(parameters, answer.Fn());
    RunFor(0.5);
    ASSERT_EQ(answer.calls, 1);
    ASSERT_FALSE(answer.error) << answer.error->message;
  }
  std::shared_ptr<IConsentPreferences> prefs() { return ConsentPlatform::Preferences(); }
};

TEST_F(ConsentPlatformTest, RegionComesFromTheDebugGeographyOnTestDevicesElseFromTheSetting) {
  using G = ConsentDebugGeography;
  // The debug geography counts only when its device list holds this device's id or "SIMULATOR".
  // With region "other", EEA and the matching id give Required, while EEA and "FFFF" fall back to
  // the setting and give NotRequired. A disabled geography falls back in the same way.
  struct Case {
    const char* what;
    const char* region;
    std::optional<ConsentDebugSettings> debug;
    bool underAge;
    ConsentStatus status;
    int gdprApplies;
  } cases[] = {
      {"setting eea", "eea", std::nullopt, false, ConsentStatus::Required, 1},
      {"setting other", "other", std::nullopt, false, ConsentStatus::NotRequired, 0},
      {"debug EEA on this device", "other", ConsentDebugSettings{G::EEA, {"00112233445566778899AABBCCDDEEFF"}}, false,
       ConsentStatus::Required, 1},
      {"debug Other on an emulator", "eea", ConsentDebugSettings{G::Other, {"SIMULATOR"}}, false,
       ConsentStatus::NotRequired, 0},
      {"debug EEA, not a test device", "other", ConsentDebugSettings{G::EEA, {"FFFF"}}, false,
       ConsentStatus::NotRequired, 0},
      {"debug disabled", "eea", ConsentDebugSettings{G::Disabled, {"SIMULATOR"}}, false, ConsentStatus::Required, 1},
      {"under age in the area", "eea", std::nullopt, true, ConsentStatus::NotRequired, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsentPlatform::SetPreferences(nullptr);
    ServiceSettings::Override("/consent/region", c.region);
    Update({c.underAge, c.debug});
    EXPECT_EQ(ConsentPlatform::consentStatus(), c.status);
    EXPECT_EQ(ConsentPlatform::CanRequestAds(), c.status != ConsentStatus::Required);
    EXPECT_EQ(prefs()->GetString(TcfGdprAppliesKey), std::to_string(c.gdprApplies));
    // The requirement follows the area, not the consent status: the under-age user needs no
    // consent and may get ads, yet still has privacy options Required.
    EXPECT_EQ(ConsentPlatform::privacyOptionsRequirementStatus(),
              c.gdprApplies ? PrivacyOptionsRequirementStatus::Required : PrivacyOptionsRequirementStatus::NotRequired);
  }
}

TEST_F(ConsentPlatformTest, FirstStartInTheAreaShowsTheFormWithoutFocusAndStoresTheChoice) {
  ServiceSettings::Override("/consent/region", "eea");
  ServiceSettings::Override("/consent/choice", "1111001011");
  Update();
  Answer shown;
  ConsentPlatform::LoadAndShowConsentFormIfRequired(shown.Fn());
  RunFor(0.6);
  ASSERT_TRUE(ConsentForms::Current()) << "the form is on screen after its load latency";
  EXPECT_EQ(ConsentForms::Current()->kind, ConsentFormKind::Consent);
  EXPECT_FALSE(Application::isFocused());
  EXPECT_EQ(shown.calls, 0) << "no answer while the person decides";

  // Nothing draws the form in this run, so it answers itself from /consent/choice. It was already
  // open at 0.6 s, and another 1.6 s is enough for that answer.
  RunFor(1.6);
  EXPECT_FALSE(ConsentForms::Current());
  EXPECT_TRUE(Application::isFocused());
  ASSERT_EQ(shown.calls, 1);
  EXPECT_FALSE(shown.error);
  EXPECT_NE(shown.thread, std::this_thread::get_id()) << "answers come on the platform's thread";
  EXPECT_EQ(prefs()->GetString(TcfPurposeConsentsKey), "1111001011");
  EXPECT_EQ(ConsentPlatform::consentStatus(), ConsentStatus::Obtained);

  // The next start finds the stored answer: no form.
  TearDown();
  // Only the base SetUp runs, because the fixture's own would call SetPreferences(nullptr) and the
  // stored answer would be gone. TearDown() has reset the settings, so the region is set again.
  EngineTest::SetUp();
  ServiceSettings::Override("/consent/region", "eea");
  Journal::Clear();
  Update();
  EXPECT_EQ(ConsentPlatform::consentStatus(), ConsentStatus::Obtained);
  Answer again;
  ConsentPlatform::LoadAndShowConsentFormIfRequired(again.Fn());
  RunFor(0.6);
  // The callback is still called once when no form is needed, so a caller can wait for it in both
  // cases.
  EXPECT_EQ(again.calls, 1);
  EXPECT_FALSE(ConsentForms::Current());
  EXPECT_EQ(Journal::Entries({.service = "UMP", .call = "ConsentFormShown"}).size(), 0u);
}

TEST_F(ConsentPlatformTest, HeadlessChoicesGiveTheirPurposeDigits) {
  // Ten digits are taken as they are. Text that is neither a known word nor ten digits, such as
  // "111", ends as ten zeros, so an unreadable choice never grants consent.
  struct Case {
    const char* choice;
    const char* digits;
  } cases[] = {{"accept", "1111111111"}, {"reject", "0000000000"}, {"0101010101", "0101010101"},
               {"yes please", "0000000000"}, {"111", "0000000000"}};
  ServiceSettings::Override("/consent/region", "eea");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    ConsentPlatform::SetPreferences(nullptr);
    ServiceSettings::Override("/consent/choice", c.choice);
    Update();
    Answer shown;
    ConsentPlatform::LoadAndShowConsentFormIfRequired(shown.Fn());
    RunFor(2.5);
    EXPECT_EQ(shown.calls, 1);
    EXPECT_EQ(prefs()->GetString(TcfPurposeConsentsKey), c.digits);
  }
}

TEST_F(ConsentPlatformTest, ThePersonManagesPurposesOnTheOptionsPage) {
  ConsentForms::SetPresenterAttached(true);
  std::string decided;
  // The digits map to switches by index from 0. From the preset 1100000000, toggling 1 turns it
  // off and toggling 9 turns it on, which gives 1000000001. Index 10 is past the last of the ten
  // purposes and is refused.
  ASSERT_TRUE(ConsentForms::Open(ConsentFormKind::PrivacyOptions, "1100000000",
                                 [&](const std::string& d) { decided = d; }));
  EXPECT_FALSE(ConsentForms::Open(ConsentFormKind::Consent, "", {})) << "one form at a time";
  EXPECT_FALSE(ConsentForms::TogglePurpose(2)) << "switches are on the options page";
  EXPECT_FALSE(ConsentForms::PressConfirmChoices());
  ASSERT_TRUE(ConsentForms::PressManageOptions());
  EXPECT_TRUE(ConsentForms::Current()->purposes[1]) << "preset from the stored answer";
  EXPECT_TRUE(ConsentForms::TogglePurpose(1));
  EXPECT_TRUE(ConsentForms::TogglePurpose(9));
  EXPECT_FALSE(ConsentForms::TogglePurpose(10));
  ConsentForms::Tick(30, false);
  EXPECT_TRUE(ConsentForms::Current()) << "window runs wait for the person";
  ASSERT_TRUE(ConsentForms::PressConfirmChoices());
  EXPECT_EQ(decided, "1000000001");
  EXPECT_FALSE(ConsentForms::PressConsent());
  // With the presenter detached, the same kind of Tick that left the form waiting above now
  // answers it from the setting.
  ConsentForms::SetPresenterAttached(false);

  // A window run with nothing drawing the form cannot wait for a person who never sees it.
  ServiceSettings::Override("/consent/choice", "reject");
  ASSERT_TRUE(ConsentForms::Open(ConsentFormKind::Consent, "", [&](const std::string& d) { decided = d; }));
  ConsentForms::Tick(1.6, false);
  EXPECT_FALSE(ConsentForms::Current());
  EXPECT_EQ(decided, "0000000000");
}

TEST_F(ConsentPlatformTest, FailuresAnswerWithAnError) {
  struct Case {
    const char* what;
    const char* pointer;
    nlohmann::json value;
    // Tells which step reports the error: when false, the update must succeed and the error must
    // come from the form request instead.
    bool updateFails;
  } cases[] = {
      {"offline", "/network/offline", true, true},
      {"update error", "/consent/updateError", "Publisher misconfiguration", true},
      {"form error", "/consent/formError", "Form unavailable", false},
  };
  ServiceSettings::Override("/consent/region", "eea");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsentPlatform::SetPreferences(nullptr);
    ServiceSettings::Override(c.pointer, c.value);
    Answer update;
    ConsentPlatform::RequestConsentInfoUpdate({}, update.Fn());
    RunFor(0.5);
    ASSERT_EQ(update.calls, 1);
    EXPECT_EQ(update.error.has_value(), c.updateFails);
    if (!c.updateFails) {
      Answer form;
      ConsentPlatform::LoadAndShowConsentFormIfRequired(form.Fn());
      RunFor(0.6);
      ASSERT_EQ(form.calls, 1);
      ASSERT_TRUE(form.error);
      EXPECT_EQ(form.error->message, "Form unavailable");
      EXPECT_FALSE(ConsentForms::Current());
    }
    // Removes this case's failure, which would otherwise still apply to the next one. The region
    // goes with it and has to be set again.
    ServiceSettings::Reset();
    ServiceSettings::Override("/consent/region", "eea");
  }
  EXPECT_EQ(Journal::Entries({.service = "UMP", .call = "ConsentInfoUpdateFailed"}).size(), 2u);
}

TEST_F(ConsentPlatformTest, PrivacyOptionsOpenOnlyForUsersInTheArea) {
  ServiceSettings::Override("/consent/region", "other");
  Update();
  Answer refused;
  ConsentPlatform::ShowPrivacyOptionsForm(refused.Fn());
  RunFor(0.6);
  ASSERT_EQ(refused.calls, 1);
  EXPECT_TRUE(refused.error);

  // The same user moves into the area: a new update is needed before the privacy options open.
  ServiceSettings::Override("/consent/region", "eea");
  ServiceSettings::Override("/consent/choice", "reject");
  Update();
  Answer options;
  ConsentPlatform::ShowPrivacyOptionsForm(options.Fn());
  RunFor(0.6);
  ASSERT_TRUE(ConsentForms::Current());
  EXPECT_EQ(ConsentForms::Current()->kind, ConsentFormKind::PrivacyOptions);
  RunFor(1.6);
  ASSERT_EQ(options.calls, 1);
  EXPECT_FALSE(options.error);
  EXPECT_EQ(prefs()->GetString(TcfPurposeConsentsKey), "0000000000");
  const auto answers = Journal::Entries({.service = "UMP", .call = "PrivacyOptionsFormAnswered"});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].payload["error"].is_null());
}

TEST_F(ConsentPlatformTest, AnEngineRestartDropsAnswersOfTheEarlierRun) {
  Answer late;
  // No time passes before the teardown, so the request is still pending when the engine stops. The
  // later 1.0 s is twice what Update() allows for an answer, so silence means the request was
  // dropped, not that it is slow.
  ConsentPlatform::RequestConsentInfoUpdate({}, late.Fn());
  TearDown();
  EngineTest::SetUp();
  RunFor(1.0);
  EXPECT_EQ(late.calls, 0);
  EXPECT_EQ(ConsentPlatform::consentStatus(), ConsentStatus::Unknown);
}

}  // namespace
}  // namespace tf
