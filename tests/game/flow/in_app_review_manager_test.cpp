/*
 * Plays the rating panel in a small JSON scene and checks what InAppReviewManager does after a
 * star, a refusal or no answer. A star press starts a timeline: the stars turn gold at once, the
 * thanks replace them and the rating event goes out after about half a second, and the panel
 * closes after about 1.3 seconds. From the fourth star the store is asked too. Store steps are
 * read from the journal and rating events from the fixture's sdk, so looping tests clear both, and
 * IsRating, between cases.
 */
#include "game/flow/in_app_review_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "platform/render/sprite.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "platform/services/store_review_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/game/flow/flow_fixture.h"

namespace tf::testing {
namespace {

// The game scene with the rating panel as the game ships it: the behaviour on an object of its
// own beside the panel, five star buttons and the refusal button wired through content.
std::string RatingScene() {
  std::string stars, images;
  for (int i = 0; i < 5; ++i) {
    // The id and the click argument count from 0 but the name counts from 1: Star1 passes 0 to
    // StarsClick and Star5 passes 4.
    const std::string id = "s" + std::to_string(i);
    stars += R"({"id": ")" + id + R"(", "parent": "rate", "name": "Star)" + std::to_string(i + 1) +
             R"(", "components": [{"type": "Image", "sprite": "sprites/empty.svg"}, {"type": "Button", "onClick": [
               {"target": "#review", "component": "InAppReviewManager", "method": "StarsClick", "argument": )" +
             std::to_string(i) + "}]}]},\n";
    // The references go straight into the AllStars array, so the first one takes no comma before
    // it.
    images += std::string(i ? ", " : "") + "\"#" + id + "/Image\"";
  }
  // The panel, the thanks and the refusal button all start inactive, so a test that finds one of
  // them active knows the game's own code has shown it.
  return R"({"objects": [
    {"id": "rate", "name": "RateUsPanel", "active": false, "components": [{"type": "panelActivationCheck"}]},
    )" + stars + R"(
    {"id": "thanks", "parent": "rate", "name": "ThanksText", "active": false},
    {"id": "no", "parent": "rate", "name": "NoThanksButton", "active": false, "components": [{"type": "Button", "onClick": [
      {"target": "#review", "component": "InAppReviewManager", "method": "Nothanks"},
      {"target": "#rate", "component": "GameObject", "method": "SetActive", "argument": false}]}]},
    {"id": "review", "name": "RateUsManager", "components": [{"type": "InAppReviewManager", "AllStars": [)" +
         images + R"(], "GoldStar": "sprites/gold.svg", "ThanksText": "#thanks", "_Panel": "#rate", "NoThanksBtn": "#no"}]},
    {"id": "main", "name": "MainController", "components": [{"type": "_MainController", "RateUspanel": "#rate"}]}]})";
}

// Both star sprites share this drawing, because the tests compare which sprite an image holds and
// not how it looks.
const char* const StarSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#FC3"/></svg>)";

class InAppReviewManagerTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    ServiceSettings::Reset();
    Write("sprites/gold.svg", StarSvg);
    Write("sprites/empty.svg", StarSvg);
    // Must be written before StartGameScene, which then loads the rating panel with the level.
    Write("Scenes/Gameplay.json", RatingScene());
    Journal::Clear();
  }
  // Drops the offline override, which would otherwise outlive the test that set it.
  void TearDown() override {
    ServiceSettings::Reset();
    FlowTest::TearDown();
  }
  /// A game scene on the rating level, panel up.
  void StartOnRatingLevel() {
    // Progress is set before the scene starts because the controller decides on the panel while
    // the scene comes up.
    SetProgress(3, 3);
    StartGameScene();
    ASSERT_TRUE(PanelUp()) << "the controller opens the panel on the rating level";
  }
  static GameObject* PanelObject() { return _MainController::instance->RateUspanel.get(); }
  // The instance is checked first because PanelObject dereferences it; with no controller the
  // panel counts as down.
  static bool PanelUp() { return _MainController::instance && PanelObject()->activeSelf(); }
  static InAppReviewManager* Manager() { return GameObject::Find("RateUsManager")->GetComponent<InAppReviewManager>(); }
  // Searches from the panel's transform, which also reaches inactive children such as the refusal
  // button before its time has come. Returns null when the panel has no child of that name.
  static GameObject* Child(const std::string& name) {
    Transform* t = PanelObject()->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
  }
  // The name must belong to a child of the panel that has a Button; neither lookup is checked for
  // null.
  static void Press(const std::string& name) { Child(name)->GetComponent<Button>()->Press(); }
  /// The rating events sent so far (the level events left out).
  std::vector<Strings> Ratings() const {
    std::vector<Strings> out;
    for (const Strings& e : sdk.events)
      if (e[0] == "Extras") out.push_back(e);
    return out;
  }
  // Keeps only the call names, in journal order, so a test can compare the whole store
  // conversation with a list.
  static std::vector<std::string> ReviewCalls() {
    std::vector<std::string> calls;
    for (const JournalEntry& e : Journal::Entries({"InAppReview"})) calls.push_back(e.call);
    return calls;
  }
};

TEST_F(InAppReviewManagerTest, AStarGildsReportsThanksAndClosesTheStoreOnlyFromTheFourth) {
  struct Case {
    int a;
    bool offline;
    std::vector<std::string> storeCalls;  // by the time the panel has closed and the sheet answered
  };
  const std::vector<std::string> none, reviewed{"RequestReviewFlow", "ReviewFlowRequested", "LaunchReviewFlow",
                                                "ReviewSheetShown", "ReviewSubmitted", "ReviewFlowCompleted"};
  const Case cases[] = {{0, false, none},
                        {2, false, none},
                        {3, false, reviewed},
                        {4, false, reviewed},
                        {4, true, {"RequestReviewFlow", "RequestReviewFlowFailed"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("star index " + std::to_string(c.a) + (c.offline ? ", offline" : ""));
    // After the first case IsRating is 1, and a player who has answered is not asked again, so the
    // panel would stay closed.
    PlayerPrefs::DeleteKey("IsRating");
    ServiceSettings::Override("/network/offline", c.offline);
    Journal::Clear();
    sdk.events.clear();
    StartOnRatingLevel();
    EXPECT_TRUE(_MainController::Settings_Open);

    const int extensionsBefore = sdk.appOpenExtensions;
    Press("Star" + std::to_string(c.a + 1));
    // Unscaled time of the press, the base for the closing check further down.
    const double pressedAt = Time::unscaledTime();
    EXPECT_EQ(PlayerPrefs::GetInt("IsRating"), 1);
    EXPECT_EQ(sdk.appOpenExtensions, extensionsBefore + 1) << "the store's sheet must not bring an app-open ad on return";
    const Sprite* gold = Manager()->GoldStar;
    ASSERT_TRUE(gold);
    // Every star up to the pressed one turns gold: for index 2, stars 0, 1 and 2 hold the gold
    // sprite while 3 and 4 do not.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Manager()->AllStars[i]->sprite == gold, i <= c.a) << "star " << i;

    // The checks at 0.45 s and 0.55 s bracket the half second after which the thanks replace the
    // stars and the event is sent.
    RunFor(0.45);
    EXPECT_TRUE(Child("Star1")->activeSelf());
    EXPECT_TRUE(Ratings().empty());
    RunFor(0.1);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(Child("Star" + std::to_string(i))->activeSelf());
    EXPECT_TRUE(Child("ThanksText")->activeSelf());
    EXPECT_EQ(Ratings(), (std::vector<Strings>{{"Extras", "Ratings", std::to_string(c.a) + " Stars"}}));

    // Runs up to 1.25 s after the press, about 0.7 s from here. Working from the clock keeps frame
    // rounding in the earlier runs from adding up, and the next 0.1 s then crosses the closing
    // time.
    RunFor(pressedAt + 1.25 - Time::unscaledTime());
    EXPECT_TRUE(PanelUp());
    RunFor(0.1);
    EXPECT_FALSE(PanelUp()) << "closed 1.3 s after the press, whatever the store does";
    EXPECT_FALSE(_MainController::Settings_Open);
    // Gives the store time to finish, since its sheet may still be open when the panel closes.
    RunFor(2.0);
    EXPECT_EQ(ReviewCalls(), c.storeCalls);
    EXPECT_FALSE(StoreReviewSheets::Current());
    EXPECT_EQ(Ratings().size(), 1u);
  }
}

TEST_F(InAppReviewManagerTest, TheRefusalButtonAppearsAfterTwoSecondsAndEndsTheAsking) {
  StartOnRatingLevel();
  // 1.95 s and then 2.05 s bracket the two-second delay.
  RunFor(1.95);
  EXPECT_FALSE(Child("NoThanksButton")->activeSelf());
  RunFor(0.1);
  ASSERT_TRUE(Child("NoThanksButton")->activeSelf());
  // The scene wires this button to two calls, Nothanks on the manager and SetActive(false) on the
  // panel.
  Press("NoThanksButton");
  EXPECT_EQ(PlayerPrefs::GetInt("IsRating"), 1);
  EXPECT_FALSE(_MainController::Settings_Open);
  EXPECT_FALSE(PanelUp());
  RunFor(2.0);
  EXPECT_TRUE(Ratings().empty()) << "a refusal is not a rating";
  EXPECT_TRUE(ReviewCalls().empty());
}

// Once a star is pressed the refusal is gone (shown already or still to come), and a second tap
// during the thanks neither reports a second rating nor asks the store again.
TEST_F(InAppReviewManagerTest, ARatingIsTakenOnceAndTakesTheRefusalAway) {
  // 0.3 s comes before the refusal button appears and 2.5 s after it, so both a pending button and
  // a visible one are covered.
  for (double pressAfter : {0.3, 2.5}) {
    SCOPED_TRACE("first star pressed " + std::to_string(pressAfter) + " s after the panel opened");
    PlayerPrefs::DeleteKey("IsRating");
    Journal::Clear();
    sdk.events.clear();
    StartOnRatingLevel();
    RunFor(pressAfter);
    EXPECT_EQ(Child("NoThanksButton")->activeSelf(), pressAfter > 2);
    Press("Star5");
    EXPECT_FALSE(Child("NoThanksButton")->activeSelf());
    // The stars stay up for half a second after a press, so the second tap at 0.2 s still lands on
    // a visible star.
    RunFor(0.2);
    Press("Star2");
    // In the early case this runs to 3.5 s after the panel opened, well past the two seconds at
    // which a refusal button still pending would have appeared.
    RunFor(3.0);
    EXPECT_FALSE(Child("NoThanksButton")->activeSelf());
    // Star5 reports index 4. Had the second tap counted, a "1 Stars" event would be here as well.
    EXPECT_EQ(Ratings(), (std::vector<Strings>{{"Extras", "Ratings", "4 Stars"}}));
    const std::vector<std::string> calls = ReviewCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RequestReviewFlow"), 1);
  }
}

TEST_F(InAppReviewManagerTest, OnlyLeavingWithoutAnswerBringsThePanelBack) {
  struct Case {
    const char* what;
    const char* press;  // nullptr: the player leaves the scene another way
    bool back;
  } cases[] = {{"a star", "Star2", false}, {"the refusal", "NoThanksButton", false}, {"no answer", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteKey("IsRating");
    StartOnRatingLevel();
    // Past two seconds, so the refusal button is on screen for the case that presses it.
    RunFor(2.1);
    if (c.press) Press(c.press);
    // Longer than the 1.3 s a star needs to close the panel, so that case reloads after its thanks
    // have ended.
    RunFor(1.5);
    StartGameScene();  // the level again
    EXPECT_EQ(PanelUp(), c.back);
    EXPECT_EQ(_MainController::Settings_Open, c.back);
  }
}

TEST_F(InAppReviewManagerTest, ALoadedSceneEndsTheThankYouAndTheStoreRequest) {
  StartOnRatingLevel();
  Press("Star5");
  // Just past the half second at which the store is asked, and before it has answered.
  RunFor(0.6);  // thanked, the store asked
  ASSERT_EQ(ReviewCalls(), (std::vector<std::string>{"RequestReviewFlow"}));
  SetProgress(4, 4);
  StartGameScene();
  RunFor(3.0);
  // The full conversation has six steps. The pending request still gets its answer, but the four
  // steps from LaunchReviewFlow on must not follow.
  EXPECT_EQ(ReviewCalls(), (std::vector<std::string>{"RequestReviewFlow", "ReviewFlowRequested"}))
      << "the store answers, but nobody launches the sheet any more";
  EXPECT_FALSE(StoreReviewSheets::Current());
}

TEST_F(InAppReviewManagerTest, CallRateUsGoesStraightToTheStore) {
  StartOnRatingLevel();
  Manager()->CallRateUs();
  RunFor(3.0);
  // Six calls make up the complete store conversation, from RequestReviewFlow to
  // ReviewFlowCompleted.
  EXPECT_EQ(ReviewCalls().size(), 6u);
  // No star or refusal was pressed, so going straight to the store does not count as an answer to
  // the panel.
  EXPECT_EQ(PlayerPrefs::GetInt("IsRating"), 0);
  EXPECT_FALSE(PanelUp()) << "a completed store review closes the panel";
  EXPECT_TRUE(Ratings().empty());
}

}  // namespace
}  // namespace tf::testing
