/*
 * Names the configuration's fields for the engine's type registry and applies a JSON text to them
 * as a whole or not at all. Overwrite parses, checks each known member into a local copy, and
 * assigns the live fields only at the end.
 */
#include "sdk/remote_config/remote_configuration.h"

#include <limits>

#include "platform/engine/type_registry.h"
#include "sdk/core/message.h"

namespace Monetization::Runtime::RemoteConfig {

TF_REGISTER(RemoteConfiguration) {
  type.Base<tf::ScriptableObject>()
      .Field("ShowInternetPopup", &RemoteConfiguration::ShowInternetPopup)
      .Field("UseAdmobCollapsible", &RemoteConfiguration::UseAdmobCollapsible)
      .Field("DisableMaxOn2GBDevices", &RemoteConfiguration::DisableMaxOn2GBDevices)
      .Field("NextInterstitialDelay", &RemoteConfiguration::NextInterstitialDelay);
}

bool RemoteConfiguration::Overwrite(const std::string& json) {
  auto fail = [](const std::string& problem) {
    Message::LogError(Tag::Firebase, "AdsSettings not applied: " + problem);
    return false;
  };
  // The last argument turns exceptions off, so malformed text comes back as a discarded value that
  // the next line tests.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) return fail("the text is not JSON");
  if (!doc.is_object()) return fail("expected a JSON object");

  // Every member is checked before any field changes, so a bad one leaves all of them as they were.
  struct Fields {
    bool ShowInternetPopup, UseAdmobCollapsible, DisableMaxOn2GBDevices;
    int NextInterstitialDelay;
  } next{ShowInternetPopup, UseAdmobCollapsible, DisableMaxOn2GBDevices, NextInterstitialDelay};
  // The pointers lead into the copy, which starts with the live values; a member missing from the
  // text therefore keeps its present setting.
  for (auto [name, field] : {std::pair{"ShowInternetPopup", &next.ShowInternetPopup},
                             std::pair{"UseAdmobCollapsible", &next.UseAdmobCollapsible},
                             std::pair{"DisableMaxOn2GBDevices", &next.DisableMaxOn2GBDevices}}) {
    if (!doc.contains(name)) continue;
    // Nothing is converted: 1 or "true" is refused here.
    if (!doc[name].is_boolean()) return fail(std::string(name) + " must be true or false");
    *field = doc[name].get<bool>();
  }
  if (doc.contains("NextInterstitialDelay")) {
    const auto& delay = doc["NextInterstitialDelay"];
    // The range is checked in 64 bits before narrowing: 3000000000 is a whole number but exceeds
    // the int maximum of 2147483647, so it is refused. 10.0 is refused too, since it parses as a
    // floating-point number.
    if (!delay.is_number_integer() || delay.get<std::int64_t>() < std::numeric_limits<int>::min() ||
        delay.get<std::int64_t>() > std::numeric_limits<int>::max())
      return fail("NextInterstitialDelay must be a whole number of seconds");
    next.NextInterstitialDelay = delay.get<int>();
  }
  ShowInternetPopup = next.ShowInternetPopup;
  UseAdmobCollapsible = next.UseAdmobCollapsible;
  DisableMaxOn2GBDevices = next.DisableMaxOn2GBDevices;
  NextInterstitialDelay = next.NextInterstitialDelay;
  return true;
}

}  // namespace Monetization::Runtime::RemoteConfig
