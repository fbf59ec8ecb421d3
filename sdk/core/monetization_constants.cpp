/*
 * Answers small questions for the ad code from stored preferences, fixed test ids and the device
 * plug-in. The methods share no state in memory: EnableLogs writes the stored value that UseLogs
 * reads on its next call, so the switch takes effect at once.
 */
#include "sdk/core/monetization_constants.h"

#include "platform/android/android_java.h"
#include "platform/android/android_plugins.h"
#include "platform/engine/application.h"
#include "platform/storage/player_prefs.h"
#include "sdk/core/mobile_toast.h"
#include "sdk/core/monetization_preferences.h"

namespace Monetization {

bool MonetizationConstants::UseLogs() {
  // In the editor the stored value is not read; elsewhere an absent value counts as 0, which means
  // off.
  return tf::Application::isEditor() || tf::PlayerPrefs::GetInt("UseLogs", 0) == 1;
}

void MonetizationConstants::EnableLogs() {
  MobileToast::Show("Logs Enabled", false);
  tf::PlayerPrefs::SetInt("UseLogs", 1);
  tf::PlayerPrefs::Save();
}

AdRequest MonetizationConstants::CreateAdRequest() {
  AdRequest request;
  // The flag is inverted: "npa" stands for non-personalised ads, so allowed personalisation gives
  // "0".
  request.extras.emplace_back("npa", MonetizationPreferences::PersonalizedAds.Get() ? "0" : "1");
  return request;
}

AdNetworkInfo MonetizationConstants::GetAdmobTestAds() {
  // The ids AdMob publishes for test traffic on Android.
  const std::string fixedBanner = "ca-app-pub-3940256099942544/6300978111";
  return AdNetworkInfo("dummy~appkey", {
                                           {AdFormat::CollapsibleBanner, "ca-app-pub-3940256099942544/9214589741"},
                                           {AdFormat::Banner, fixedBanner},
                                           {AdFormat::MRec, fixedBanner},
                                           {AdFormat::Interstitial, "ca-app-pub-3940256099942544/1033173712"},
                                           {AdFormat::Rewarded, "ca-app-pub-3940256099942544/5224354917"},
                                       });
}

std::optional<std::string> MonetizationConstants::GetAdvertisingID() {
  tf::AndroidJavaClass deviceInfo(tf::DeviceInfoPluginClass);
  // Without the plug-in class there is nothing to call, so the id is reported as absent.
  if (!deviceInfo.Exists()) return std::nullopt;
  const tf::JavaValue id = deviceInfo.CallStatic("getAdvertisingId", {tf::CurrentActivity()});
  // A result of another type, such as an empty value, also counts as no id.
  if (!std::holds_alternative<std::string>(id)) return std::nullopt;
  return std::get<std::string>(id);
}

}  // namespace Monetization
