#pragma once
// Resource paths of the SDK's configuration objects (content/Resources/<path>.json). Readers
// load them when they need them; nothing caches them on the SDK's side.

#include <string>

namespace Monetization {

class MonetizationConfigurationsPath {
 public:
  static inline const std::string SDK = "Configurations/SDKConfiguration";
  static inline const std::string Adjust = "Configurations/AdjustToken";
  static inline const std::string AdUnits = "Configurations/AdUnitsSettings";
  static inline const std::string Consent = "Configurations/ConsentDebugging";
  static inline const std::string Internet = "Configurations/InternetPopupSettings";
  static inline const std::string Privacy = "Configurations/PrivacyPolicyPanel";
  static inline const std::string Remote = "Configurations/DefaultRemoteSettings";
  static inline const std::string AppMetrica = "Configurations/AppMetricaSettings";
};

}  // namespace Monetization
