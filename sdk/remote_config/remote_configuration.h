#pragma once
// RemoteConfiguration: the live ad-policy switches, filled from the "AdsSettings" JSON text.

#include <string>

#include "platform/engine/scriptable_object.h"

namespace Monetization::Runtime::RemoteConfig {

class RemoteConfiguration : public tf::ScriptableObject {
 public:
  bool ShowInternetPopup = true;
  bool UseAdmobCollapsible = true;
  bool DisableMaxOn2GBDevices = true;
  /// Seconds.
  int NextInterstitialDelay = 10;

  /// Overwrites the fields whose members `json` holds; other members are ignored. A text that is
  /// not a JSON object, or a member of the wrong type, changes nothing, logs one error line naming
  /// the problem and returns false. Main thread.
  bool Overwrite(const std::string& json);
};

}  // namespace Monetization::Runtime::RemoteConfig
