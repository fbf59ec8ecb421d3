/*
 * Reports fixed progression milestones to Firebase and Adjust, taking the event name and the token
 * from the table row that matches the given number. A number without a row reports nothing.
 */
#include "sdk/analytics/old_analytics_manager.h"

#include "platform/services/adjust_service.h"
#include "platform/services/firebase_analytics_service.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/firebase_analytics_network.h"

namespace {

struct Milestone {
  int level;
  const char* firebaseEvent;
  const char* adjustToken;
};
// Rows match on the first column, not on the number in the event name: 2 sends "Level_x20", while
// 20 matches nothing.
constexpr Milestone kMilestones[] = {
    {1, "Level_x10", "k3tmzp"}, {2, "Level_x20", "vq8hdx"}, {3, "Level_x30", "p2jwno"}, {4, "Level_x40", "ug5kre"}};

}  // namespace

void OldAnalyticsManager::ReportAdditional_ProgressionData(int LevelNum) {
  using Monetization::Runtime::Analytics::AnalyticsManager;
  using Monetization::Runtime::Analytics::FirebaseAnalyticsNetwork;
  const bool firebaseReady = AnalyticsManager::IsNetworkInitialized<FirebaseAnalyticsNetwork>();
  for (const Milestone& m : kMilestones) {
    if (m.level != LevelNum) continue;
    // Readiness gates only the Firebase event; the Adjust event below is tracked either way.
    if (firebaseReady) tf::FirebaseAnalyticsService::LogEvent(m.firebaseEvent);
    tf::AdjustEvent event;
    event.token = m.adjustToken;
    tf::AdjustService::TrackEvent(event);
    return;
  }
}
