/*
 * Keeps three revenue counters that share one algorithm. RevenueEvents decides which counters an
 * impression goes to, and Step loads, advances and then stores or reports the one described by a
 * Counter. The stored settings hold the real state; the object's fields are working copies
 * rewritten on each step. Step updates storage without a lock, so calls must not overlap.
 */
#include "sdk/analytics/generic_event_manager.h"

#include <string>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/services/firebase_analytics_service.h"
#include "platform/storage/player_prefs.h"
#include "sdk/analytics/analytics_remote.h"
#include "sdk/analytics/analytics_text.h"
#include "sdk/analytics/monetization_services_analytics.h"

namespace analytics = Monetization::Runtime::Analytics;

// One counter: its stored keys, its remote threshold, the name it reports under and its
// working fields on the object.
struct GenericEventManager::Counter {
  const char* countKey;
  const char* sumKey;
  const char* name;  // remote threshold key, Firebase event and AppMetrica list head alike
  // Pointers to members let the single Step work on a different set of the object's fields for
  // each counter.
  double GenericEventManager::*accumulated;
  double GenericEventManager::*stored;
  double GenericEventManager::*onImpression;
  int GenericEventManager::*count;
};

TF_REGISTER(GenericEventManager) { type.Base<tf::Behaviour>(); }

void GenericEventManager::Awake() {
  // The first counters object lives for the whole run; one that a reloaded scene brings again
  // would count every impression twice.
  GenericEventManager* none = nullptr;
  if (!instance.compare_exchange_strong(none, this)) {
    tf::Destroy(&gameObject());
    return;
  }
  tf::DontDestroyOnLoad(&gameObject());
}

void GenericEventManager::OnDestroy() {
  GenericEventManager* self = this;
  // Clears the pointer only if it still names this object, so destroying a duplicate turned away
  // in Awake leaves the live one registered. The local copy is needed because a failed exchange
  // overwrites its first argument.
  instance.compare_exchange_strong(self, nullptr);
}

void GenericEventManager::RevenueEvents(double revenue) {
  static const Counter ad{"AdimpressionCount", "revenue_adcount_OnImpression", "AdCount",
                          &GenericEventManager::AdCountAccumulatedRevenue,
                          &GenericEventManager::Ad_revenue_forImpressrion,
                          &GenericEventManager::AdCountAccumulatedRevenue_OnImpression,
                          &GenericEventManager::AdimpressionCount};
  static const Counter reward{"RewardimpressionCount", "revenue_RewardCount_OnImpression", "RewardCount",
                              &GenericEventManager::RewardCountAccumulatedRevenue,
                              &GenericEventManager::Reward_revenue_forImpressrion,
                              &GenericEventManager::RewardCountAccumulatedRevenue_OnImpression,
                              &GenericEventManager::RewardimpressionCount};
  static const Counter session{"SessionimpressionCount", "revenue_sessioncount_OnImpression", "SessionCount",
                               &GenericEventManager::SessionCountAccumulatedRevenue,
                               &GenericEventManager::Session_revenue_forImpressrion,
                               &GenericEventManager::SessionCountAccumulatedRevenue_OnImpression,
                               &GenericEventManager::SessionimpressionCount};
  Step(ad, revenue);
  // exchange reads and clears the flag in one atomic step, so a request is used up by one
  // impression, and several requests before that impression count once. With both flags set, the
  // same revenue enters all three counters.
  if (ShowReward.exchange(false)) Step(reward, revenue);
  if (NewSession.exchange(false)) Step(session, revenue);
}

void GenericEventManager::Step(const Counter& c, double revenue) {
  // Includes the current impression, so the comparison below sees 1 for the first one after a
  // reset.
  this->*c.count = tf::PlayerPrefs::GetInt(c.countKey, 0) + 1;
  this->*c.stored = analytics::ParseOrZero(tf::PlayerPrefs::GetString(c.sumKey, "0"));
  this->*c.onImpression = this->*c.stored + revenue;
  this->*c.accumulated = this->*c.onImpression;
  // With a threshold of 3, counts 1 and 2 are stored and the third impression reports the sum of
  // all three. A threshold of 0 or 1 reports every impression on its own. The threshold is read at
  // each step, so a changed remote value applies from the next impression.
  if (this->*c.count < analytics::AnalyticsRemote::GetInt(c.name)) {
    tf::PlayerPrefs::SetString(c.sumKey, analytics::FormatNumber(this->*c.accumulated));
    tf::PlayerPrefs::SetInt(c.countKey, this->*c.count);
    return;
  }
  tf::FirebaseAnalyticsService::LogEvent(c.name, {{"value", this->*c.accumulated}, {"currency", std::string("USD")}});
  Monetization::MonetizationServices::Analytics::SendAppMetricaEvent(
      AnalyticsType::Extras, std::vector<std::string>{c.name, analytics::FormatNumberAsDevice(this->*c.accumulated)});
  // Only storage is reset; the fields keep the reported count and sum until this counter's next
  // step.
  tf::PlayerPrefs::SetString(c.sumKey, "0");
  tf::PlayerPrefs::SetInt(c.countKey, 0);
}

void GenericEventManager::FirebaseVAluee() {
  // Key and number are joined without a separator, so a threshold of 3 prints as "AdCount3".
  for (const char* key : {"AdCount", "SessionCount", "RewardCount"})
    tf::Debug::LogError(key + std::to_string(analytics::AnalyticsRemote::GetInt(key)));
}
