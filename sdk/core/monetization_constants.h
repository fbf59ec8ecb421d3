#pragma once
// Small static helpers of the ad code: the SDK log switch, the AdMob request with its
// personalisation extra, the AdMob test units and the advertising id.

#include <optional>
#include <string>

#include "sdk/core/ad_network_info.h"

namespace Monetization {

class MonetizationConstants {
 public:
  /// True in the editor; otherwise exactly when the stored integer "UseLogs" is 1. Any thread.
  static bool UseLogs();
  /// Shows the short toast "Logs Enabled", stores "UseLogs" = 1 and saves to disk at once. Main thread.
  static void EnableLogs();
  /// A new AdMob request with "npa" = "0" when personalised ads are allowed, "1" otherwise. Any thread.
  static AdRequest CreateAdRequest();
  /// AdMob's published test units for every format but app-open. Any thread.
  static AdNetworkInfo GetAdmobTestAds();
  /// The device's advertising id from the device-information plug-in; none on any failure. Any thread.
  static std::optional<std::string> GetAdvertisingID();
};

}  // namespace Monetization
