#pragma once
// GenericEventManager: the game's three ad-revenue counters. Each sums paid impressions until a
// remote number of them ("AdCount", "RewardCount", "SessionCount"; 0 without a remote value) is
// reached, then reports the sum once to Firebase and AppMetrica and starts over. Counts and sums
// live in stored settings, so they carry over app starts:
//   ad       every impression                         "AdimpressionCount"      "revenue_adcount_OnImpression"
//   reward   the first impression after ShowReward    "RewardimpressionCount"  "revenue_RewardCount_OnImpression"
//   session  the first impression after NewSession    "SessionimpressionCount" "revenue_sessioncount_OnImpression"
// The object survives scene loads once created.

#include <atomic>

#include "platform/engine/component.h"

class GenericEventManager : public tf::Behaviour {
 public:
  /// The live counters object; null while there is none. Any thread.
  static inline std::atomic<GenericEventManager*> instance{nullptr};
  /// Set when a rewarded ad is asked for; the reward counter takes the next impression. Any thread.
  static inline std::atomic<bool> ShowReward{false};
  /// Set at each app start; the session counter takes the next impression. Any thread.
  static inline std::atomic<bool> NewSession{false};

  void Awake() override;
  void OnDestroy() override;

  /// Runs the ad counter, then the reward and session counters when their flags are set, each
  /// with `revenue` (currency units). Any thread, one impression at a time.
  void RevenueEvents(double revenue);
  /// Writes the three remote thresholds as console error lines (diagnostics). Main thread.
  void FirebaseVAluee();

  double AdCountAccumulatedRevenue = 0;
  double Ad_revenue_forImpressrion = 0;
  double AdCountAccumulatedRevenue_OnImpression = 0;
  int AdimpressionCount = 0;
  double RewardCountAccumulatedRevenue = 0;
  double Reward_revenue_forImpressrion = 0;
  double RewardCountAccumulatedRevenue_OnImpression = 0;
  int RewardimpressionCount = 0;
  double SessionCountAccumulatedRevenue = 0;
  double Session_revenue_forImpressrion = 0;
  double SessionCountAccumulatedRevenue_OnImpression = 0;
  int SessionimpressionCount = 0;

 private:
  struct Counter;
  void Step(const Counter& counter, double revenue);
};

// The counters belong to the game, in the global namespace; SDK code may also name them from
// inside its own namespace.
namespace Monetization {
using ::GenericEventManager;
}  // namespace Monetization
