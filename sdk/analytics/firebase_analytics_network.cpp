/*
 * Holds back all Firebase Analytics traffic until one asynchronous check succeeds. Initialize asks
 * for the dependencies, the answer moves from the service's thread to the main thread, and
 * OnDependencies finishes the start-up and sets isInitialized_. The sending methods test that flag
 * first and drop, rather than queue, what arrives earlier.
 */
#include "sdk/analytics/firebase_analytics_network.h"

#include <vector>

#include "platform/services/firebase_analytics_service.h"
#include "sdk/analytics/analytics_remote.h"
#include "sdk/core/message.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization::Runtime::Analytics {

void FirebaseAnalyticsNetwork::Initialize() {
  Message::Log(Tag::Firebase, "Initializing...");
  isInitialized_ = false;
  // A weak pointer keeps the pending answer from prolonging the object's life; if the object is
  // gone by then, lock() yields null and the answer is ignored. Without an owning shared_ptr it
  // would be empty from the start.
  std::weak_ptr<FirebaseAnalyticsNetwork> self = weak_from_this();
  tf::FirebaseAnalyticsService::CheckAndFixDependenciesAsync([self](tf::FirebaseDependencyStatus status) {
    // The service answers on its own thread; the rest of start-up belongs to the main thread.
    ThreadDispatcher::Enqueue([self, available = status == tf::FirebaseDependencyStatus::Available] {
      if (auto network = self.lock()) network->OnDependencies(available);
    });
  });
}

void FirebaseAnalyticsNetwork::OnDependencies(bool available) {
  if (!available) return;  // stays unusable for the process; nothing to tell anyone
  Message::Log(Tag::Firebase, "Successfully initialized");
  tf::FirebaseAnalyticsService::SetAnalyticsCollectionEnabled(true);
  Message::Log(Tag::Firebase, "Analytics collection enabled");
  AnalyticsRemote::StartRemoteConfig();
  // Set last, so a thread that sees true knows that enabling collection and starting remote
  // configuration have already been called.
  isInitialized_ = true;
  Message::Log(Tag::Firebase, "Initialized");
}

void FirebaseAnalyticsNetwork::SendEvent(const std::string& name) {
  if (IsInitialized()) tf::FirebaseAnalyticsService::LogEvent(name);
}

void FirebaseAnalyticsNetwork::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
  if (!IsInitialized()) return;
  std::vector<tf::FirebaseParameter> converted;
  converted.reserve(parameters.size());
  for (const auto& [key, value] : parameters) converted.push_back({key, ToText(value)});
  tf::FirebaseAnalyticsService::LogEvent(name, converted);
}

void FirebaseAnalyticsNetwork::ReportAdRevenue(AdRevenueInfo info) {
  if (!IsInitialized()) return;
  const std::vector<tf::FirebaseParameter> parameters = {
      {"ad_platform", info.Platform},   {"ad_source", info.AdSource},
      {"ad_unit_name", info.AdUnitName}, {"ad_format", AdFormatName(info.AdFormat)},
      {"value", info.Revenue},           {"currency", info.Currency},
      {"ad_placement", info.AdPlacement}};
  // Each impression goes out under all three names; nothing here tests a day or date.
  for (const char* name : {"ad_impression", "ad_impression_D0", "ad_impression_D7"})
    tf::FirebaseAnalyticsService::LogEvent(name, parameters);
}

}  // namespace Monetization::Runtime::Analytics
