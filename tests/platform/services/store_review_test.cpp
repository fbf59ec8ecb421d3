/*
 * Exercises the in-app review flow from the client's two calls through to the sheet a person taps.
 * A request yields a ticket after a latency, a launch spends that ticket and opens the sheet, and
 * closing the sheet completes the launch and returns focus to the app. The first group of tests
 * runs headless, where the sheet answers by itself, and follows the flow through timing, error
 * codes and journal entries. The second opens the sheet directly, taps it and reads pixels back.
 * Settings, the journal and the current sheet are shared static state, which is why they are reset
 * around or within tests.
 */
#include "platform/services/store_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/palette.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "platform/services/store_review_sheet.h"
#include "tests/platform/services/overlay_view_fixture.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

using testing::Of;

class StoreReviewTest : public testing::EngineTest {
 protected:
  // The base set-up comes first, then a known start: no overrides, the app focused, and an empty
  // journal so that Calls lists just this test's entries.
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
    Application::NotifyFocus(true);
    Journal::Clear();
  }
  void TearDown() override {
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  // Half a second covers the store's latency. The checks are EXPECT because the fatal ASSERT forms
  // cannot be used in a function that returns a value; after a failure the caller still receives
  // whatever ticket there is.
  ReviewTicket RequestTicket() {
    auto request = client.RequestReviewFlow();
    RunFor(0.5);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), ReviewErrorCode::NoError);
    return request->ticket();
  }
  // Returns the call names of the review service in journal order, leaving out entries from other
  // services, so tests can compare the whole sequence.
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const JournalEntry& e : Journal::Entries({StoreReviewClient::kService})) calls.push_back(e.call);
    return calls;
  }
  StoreReviewClient client;
};

TEST_F(StoreReviewTest, RequestThenLaunchShowsTheSheetWithoutFocusAndKeepsTheStarsFromTheApp) {
  // Sets the rating that the headless answer will submit; it should surface in the journal further
  // down.
  ServiceSettings::Override("/review/sheet/stars", 3);
  auto request = client.RequestReviewFlow();
  RunFor(0.3);
  EXPECT_FALSE(request->isDone()) << "the store answers after its latency";
  RunFor(0.2);
  ASSERT_TRUE(request->isDone());
  ASSERT_EQ(request->error(), ReviewErrorCode::NoError);
  ASSERT_TRUE(request->ticket());

  auto launch = client.LaunchReviewFlow(request->ticket());
  RunFor(0.4);
  ASSERT_TRUE(StoreReviewSheets::Current()) << "the sheet is up after the launch latency";
  EXPECT_EQ(StoreReviewSheets::Current()->appName, "Tiny Fixes");
  EXPECT_FALSE(Application::isFocused());
  EXPECT_FALSE(launch->isDone()) << "no answer while the person decides";

  // By now 0.4 + 1.3 = 1.7 seconds have passed since the launch, enough for the sheet to open and
  // answer itself.
  RunFor(1.3);  // the headless answer
  EXPECT_FALSE(StoreReviewSheets::Current());
  EXPECT_TRUE(Application::isFocused());
  ASSERT_TRUE(launch->isDone());
  EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
  // The launch result holds no ticket and reports plain success; the three stars are found in the
  // journal entry alone.
  EXPECT_FALSE(launch->ticket());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"RequestReviewFlow", "ReviewFlowRequested", "LaunchReviewFlow",
                                               "ReviewSheetShown", "ReviewSubmitted", "ReviewFlowCompleted"}));
  EXPECT_EQ(Journal::Entries({StoreReviewClient::kService, "ReviewSubmitted"}).at(0).payload["stars"], 3)
      << "the store keeps the rating";
}

TEST_F(StoreReviewTest, FailingRequestsCarryTheirErrorAndNoTicket) {
  struct Case {
    const char* what;
    const char* pointer;
    nlohmann::json value;
    ReviewErrorCode error;
  } cases[] = {
      {"offline", "/network/offline", true, ReviewErrorCode::NetworkError},
      {"configured", "/review/requestError", "ServiceUnavailable", ReviewErrorCode::ServiceUnavailable},
      {"unknown name", "/review/requestError", "Boom", ReviewErrorCode::InternalError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this reset the offline setting of the first row would still be in force for the
    // later ones and hide their own errors.
    ServiceSettings::Reset();
    ServiceSettings::Override(c.pointer, c.value);
    Journal::Clear();
    auto request = client.RequestReviewFlow();
    RunFor(0.5);
    ASSERT_TRUE(request->isDone());
    // "Boom" names no known error, and the row expects it to become InternalError instead of being
    // ignored or treated as success.
    EXPECT_EQ(request->error(), c.error);
    EXPECT_FALSE(request->ticket());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"RequestReviewFlow", "RequestReviewFlowFailed"}));
  }
}

// The throttled row is the one to note: the launch reports NoError although no sheet appeared, so
// a caller cannot conclude from success that anyone was asked.
TEST_F(StoreReviewTest, LaunchOutcomes) {
  struct Case {
    const char* what;
    const char* pointer;  // a setting to turn on, or null
    nlohmann::json value;
    bool spendFirst;  // launch the ticket once before
    ReviewErrorCode error;
    bool sheet;
  } cases[] = {
      {"a fresh ticket", nullptr, nullptr, false, ReviewErrorCode::NoError, true},
      {"a spent ticket", nullptr, nullptr, true, ReviewErrorCode::InvalidTicket, false},
      {"the store's quota", "/review/throttled", true, false, ReviewErrorCode::NoError, false},
      {"a store failure", "/review/launchError", "InternalError", false, ReviewErrorCode::InternalError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServiceSettings::Reset();
    // The ticket is obtained before the row's setting is applied, so the setting can influence the
    // launch but not the request.
    ReviewTicket ticket = RequestTicket();
    if (c.spendFirst) {
      client.LaunchReviewFlow(ticket);
      // Two seconds let the first launch open its sheet and answer. The ticket is then spent and
      // the screen free, which leaves the used ticket as the reason for the refusal.
      RunFor(2.0);
      ASSERT_FALSE(StoreReviewSheets::Current());
    }
    if (c.pointer) ServiceSettings::Override(c.pointer, c.value);
    auto launch = client.LaunchReviewFlow(ticket);
    RunFor(0.4);
    EXPECT_EQ(StoreReviewSheets::Current().has_value(), c.sheet);
    RunFor(1.3);
    ASSERT_TRUE(launch->isDone());
    EXPECT_EQ(launch->error(), c.error);
    EXPECT_FALSE(StoreReviewSheets::Current());
    EXPECT_TRUE(Application::isFocused());
  }
}

TEST_F(StoreReviewTest, NoTicketAndASecondSheetAreRefused) {
  auto none = client.LaunchReviewFlow({});
  // These two requests also run the clock for a second in total, which gives the launch without a
  // ticket time to complete before it is checked.
  ReviewTicket first = RequestTicket(), second = RequestTicket();
  ASSERT_NE(first.id, second.id);
  ASSERT_TRUE(none->isDone());
  EXPECT_EQ(none->error(), ReviewErrorCode::InvalidTicket);

  auto shown = client.LaunchReviewFlow(first);
  RunFor(0.4);
  ASSERT_TRUE(StoreReviewSheets::Current());
  // The second ticket is valid and unused, so the refusal can come just from the sheet already on
  // screen.
  auto again = client.LaunchReviewFlow(second);
  RunFor(0.4);
  ASSERT_TRUE(again->isDone());
  EXPECT_EQ(again->error(), ReviewErrorCode::SheetAlreadyShown);
  // 0.8 seconds have passed since the first launch, before the headless answer is due. Longer
  // waits above would let the first sheet close and change what is tested.
  EXPECT_FALSE(shown->isDone()) << "the sheet on screen is not disturbed";
}

// The sheet as a person sees it on a 1080x1920 screen: star i centred at (200 + 170 i, 1585),
// "Not now" around (295, 1795) and "Submit" around (785, 1795), drawing coordinates.
class StoreReviewViewTest : public testing::OverlayViewTest {
 protected:
  static int StarX(int i) { return 200 + 170 * i; }
  static constexpr int StarY = 1585, ButtonY = 1795, NotNowX = 295, SubmitX = 785;
  // Clearing the result first keeps an earlier answer from passing as the new one, and the frame
  // draws the sheet before pixels are read. A failed assertion here leaves this helper, not the
  // calling test.
  void Open() {
    closed.reset();
    ASSERT_TRUE(StoreReviewSheets::Open("Tiny Fixes", [this](int stars) { closed = stars; }));
    Frames(1);
  }
  // Empty while no answer has come, 0 when the sheet was left without rating, otherwise the number
  // of stars submitted.
  std::optional<int> closed;
};

TEST_F(StoreReviewViewTest, StarsArePickedAndSubmittedOrTheSheetIsLeft) {
  // The tap and pixel positions are fixed for this width, so any other screen would make the
  // checks below meaningless.
  ASSERT_EQ(Screen::width(), 1080);
  Open();
  EXPECT_EQ(Graphics::ReadPixel(StarX(0), StarY), Of(Palette::PanelShade)) << "no star picked yet";
  EXPECT_EQ(Graphics::ReadPixel(SubmitX, ButtonY - 40), Of(Palette::Disabled)) << "Submit is quiet without stars";
  Tap(SubmitX, ButtonY);
  EXPECT_FALSE(closed) << "nothing to submit yet";

  // Stars are indexed from 0, so index 3, at x = 200 + 170 * 3 = 710, picks a rating of 4.
  Tap(StarX(3), StarY);
  EXPECT_EQ(StoreReviewSheets::Current()->stars, 4);
  // The tap changes the stored stars at once, but the pixels change with the next drawn frame.
  Frames(1);
  EXPECT_EQ(Graphics::ReadPixel(StarX(3), StarY), Of(Palette::Gold));
  EXPECT_EQ(Graphics::ReadPixel(StarX(4), StarY), Of(Palette::PanelShade));
  EXPECT_EQ(Graphics::ReadPixel(SubmitX, ButtonY - 40), Of(Palette::Accent));
  Tap(SubmitX, ButtonY);
  EXPECT_EQ(closed, 4);
  EXPECT_FALSE(StoreReviewSheets::Current());

  Open();
  // Two stars are picked before leaving, so the 0 expected below shows that the choice is dropped
  // rather than submitted.
  Tap(StarX(1), StarY);
  Tap(NotNowX, ButtonY);
  EXPECT_EQ(closed, 0) << "leaving the sheet rates nothing, whatever was picked";
  EXPECT_FALSE(StoreReviewSheets::presenterAttached()) << "offscreen runs keep answering on their own";
}

}  // namespace
}  // namespace tf
