#include "sdk/analytics/analytics_manager.h"

#include <mutex>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "sdk/analytics/adjust_analytics_network.h"
#include "sdk/analytics/app_metrica_analytics_network.h"
#include "sdk/analytics/firebase_analytics_network.h"
#include "sdk/analytics/firebase_taichi_campaign.h"
#include "sdk/analytics/generic_event_manager.h"

namespace Monetization::Runtime::Analytics {
namespace {

// The manager owns the networks; the role lists share them.
struct Owned {
  std::shared_ptr<AdjustAnalyticsNetwork> adjust;
  std::shared_ptr<FirebaseAnalyticsNetwork> firebase;
  std::shared_ptr<AppMetricaAnalyticsNetwork> appMetrica;
  std::shared_ptr<FirebaseTaichiCampaign> taichi;
};
Owned& Networks() {
  static Owned owned;
  return owned;
}

AppMetricaAnalyticsNetwork* AppMetrica() {
  if (!AnalyticsManager::Initialized()) return nullptr;
  for (IAnalyticsEventsService* network : AnalyticsManager::EventsNetworks)
    if (typeid(*network) == typeid(AppMetricaAnalyticsNetwork)) return static_cast<AppMetricaAnalyticsNetwork*>(network);
  return nullptr;
}

// Every engine run starts with analytics not initialised, as a process does. The ad units'
// revenue and reward reports are wired here rather than by a static initialiser, whose order
// against the ads library's own statics is not defined.
class AnalyticsManagerModule final : public tf::EngineModule {
 public:
  AnalyticsManagerModule() : tf::EngineModule(0, tf::PhasesOf<AnalyticsManagerModule>()) {}
  void Startup() override {
    AnalyticsManager::Reset();
    AdsReporting::ReportAdRevenue = [](const AdRevenueInfo& info) { AnalyticsManager::ReportAdRevenue(info); };
    AdsReporting::MarkShowReward = [] { GenericEventManager::ShowReward = true; };
  }
};
AnalyticsManagerModule module;

}  // namespace

void AnalyticsManager::Initialize() {
  initialized_ = false;
  Owned& n = Networks();
  n.adjust = std::make_shared<AdjustAnalyticsNetwork>();
  n.firebase = std::make_shared<FirebaseAnalyticsNetwork>();
  n.appMetrica = std::make_shared<AppMetricaAnalyticsNetwork>();
  n.taichi = std::make_shared<FirebaseTaichiCampaign>();
  InitializableNetworks = {n.firebase.get(), n.adjust.get()};
  EventsNetworks = {n.appMetrica.get(), n.firebase.get()};
  RevenueNetworks = {n.firebase.get(), n.taichi.get(), n.adjust.get(), n.appMetrica.get()};
  for (IAnalyticsInitialization* network : InitializableNetworks) network->Initialize();
  initialized_ = true;
}

void AnalyticsManager::SendEvent(const std::string& eventName) {
  if (!Initialized()) return;
  for (IAnalyticsEventsService* network : EventsNetworks) network->SendEvent(eventName);
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::optional<AnalyticsParameters>& parameters) {
  if (!Initialized()) return;
  for (IAnalyticsEventsService* network : EventsNetworks) {
    if (parameters) network->SendEvent(eventName, *parameters);
    else network->SendEvent(eventName);
  }
}

void AnalyticsManager::SendAppMetricaEvent(const std::string& eventName, const std::vector<std::string>& parameters) {
  if (auto* network = AppMetrica()) network->SendEvent(eventName, parameters);
}

void AnalyticsManager::SendAppMetricaEvent(const std::string& eventName, const std::string& json) {
  if (auto* network = AppMetrica()) network->SendEvent(eventName, json);
}

void AnalyticsManager::ReportAdRevenue(const AdRevenueInfo& adRevenueInfo) {
  if (!Initialized()) return;
  // Both ad networks report from their own threads; the revenue sums that the campaign and the
  // game's counters keep in stored settings must see one impression at a time.
  static std::mutex oneImpressionAtATime;
  std::lock_guard lock(oneImpressionAtATime);
  for (IAnalyticsAdRevenueService* network : RevenueNetworks) network->ReportAdRevenue(adRevenueInfo);
}

void AnalyticsManager::Reset() {
  initialized_ = false;
  InitializableNetworks.clear();
  EventsNetworks.clear();
  RevenueNetworks.clear();
  Networks() = {};
}

}  // namespace Monetization::Runtime::Analytics
