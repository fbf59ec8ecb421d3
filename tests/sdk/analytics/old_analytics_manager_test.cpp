/*
 * Checks that levels 1 to 4 each send one milestone event to Firebase and one to Adjust, and that
 * other levels send nothing. Every case clears the journal and compares the full trace, so an
 * extra call or a changed order fails too.
 */
#include "sdk/analytics/old_analytics_manager.h"

#include <gtest/gtest.h>

#include "platform/services/service_settings.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Monetization::Runtime::Analytics {
namespace {

class OldAnalyticsManagerTest : public testing::AnalyticsTest {};

TEST_F(OldAnalyticsManagerTest, MilestonesOneToFourAndNothingElse) {
  StartAnalytics();
  struct Case {
    int level;
    const char* firebaseEvent;  // nullptr: nothing sent anywhere
    const char* adjustToken;
  };
  for (const Case& c : {Case{1, "Level_x10", "k3tmzp"}, Case{2, "Level_x20", "vq8hdx"},
                        Case{3, "Level_x30", "p2jwno"}, Case{4, "Level_x40", "ug5kre"}, Case{0, nullptr, nullptr},
                        Case{5, nullptr, nullptr}, Case{10, nullptr, nullptr}}) {
    SCOPED_TRACE(c.level);
    tf::Journal::Clear();
    OldAnalyticsManager::ReportAdditional_ProgressionData(c.level);
    // For a level without a milestone the whole trace has to be empty, not just the Firebase part.
    if (!c.firebaseEvent) {
      EXPECT_EQ(Trace(), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(Trace(), (std::vector<std::string>{std::string("FirebaseAnalytics.LogEvent:") + c.firebaseEvent,
                                                 std::string("Adjust.TrackEvent:") + c.adjustToken}));
    EXPECT_TRUE(Rows("FirebaseAnalytics", "LogEvent")[0].payload["parameters"].empty());
  }
}

TEST_F(OldAnalyticsManagerTest, WithoutFirebaseOnlyAdjustHearsOfTheMilestone) {
  // The override has to be in place before StartAnalytics, which brings Firebase up. The Adjust
  // event must still go out when Firebase is unavailable.
  tf::ServiceSettings::Override("/analytics/firebase/dependencyStatus", "UnavailableMissing");
  StartAnalytics();
  tf::Journal::Clear();
  OldAnalyticsManager::ReportAdditional_ProgressionData(2);
  EXPECT_EQ(Trace(), std::vector<std::string>{"Adjust.TrackEvent:vq8hdx"});
}

}  // namespace
}  // namespace Monetization::Runtime::Analytics
