// Puts analytics behind the SDK core's analytics link when the program starts.

#include <memory>
#include <typeinfo>

#include "platform/services/appmetrica_service.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/app_metrica_analytics_network.h"
#include "sdk/core/logger_service.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/type_name.h"

namespace Monetization::Runtime::Analytics {
namespace {

// Stateless forwarder from the core's link interface to the static analytics classes.
class AnalyticsLink final : public IAnalyticsLink {
 public:
  void ActivateAppMetrica() override { AppMetricaAnalyticsNetwork::Activate(); }
  void Initialize() override { AnalyticsManager::Initialize(); }
  void SendAppMetricaEvent(const std::string& name, const std::string& json) override {
    AnalyticsManager::SendAppMetricaEvent(name, json);
  }
  void ReportUnhandledException(const std::exception& error) override {
    // typeid on the reference yields the dynamic type, so a std::runtime_error is reported under
    // its own name, not as std::exception.
    tf::AppMetricaService::ReportUnhandledException(ReadableTypeName(typeid(error)), error.what(), FormatException(error));
  }
};

// Static initialisation runs the lambda for its side effect, the registration. It only constructs
// the link; no network exists until Initialize is called.
const bool linked = [] {
  MonetizationLinks::SetAnalytics(std::make_shared<AnalyticsLink>());
  return true;
}();

}  // namespace
}  // namespace Monetization::Runtime::Analytics
