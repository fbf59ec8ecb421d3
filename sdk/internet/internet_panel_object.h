#pragma once
// InternetPanelObject: the behaviour on the no-internet panel. While it exists game time and all
// audio are paused as its configuration asks; when it goes, time runs at 1 again (whatever it
// was before) and audio resumes. Its buttons: retry, a toast (or the Wi-Fi picker for players
// whose system language is not English) and the Wi-Fi picker.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "sdk/core/configurations.h"
#include "sdk/core/notification.h"

namespace Monetization {

class InternetPanelObject : public tf::Behaviour {
 public:
  Notification<> OnRetryButtonClickedEvent;
  /// The panel's own configuration, a resource path in content.
  const InternetPanelConfiguration* configuration = nullptr;

  void Awake() override;
  void OnDestroy() override;
  /// The retry button: raises OnRetryButtonClickedEvent. Main thread.
  void PanelRetryButton();
  /// The toast "No Internet Connection!" in English, else the Wi-Fi picker. Main thread.
  void ShowToast();
  /// Starts the system's Wi-Fi picker through the activity; any failure logs to the console and
  /// shows the toast instead. Main thread.
  void OpenWifiSettings();

  /// The system language by name ("English", "German"...), from the locale environment
  /// (LC_ALL, LC_MESSAGES, LANG) unless overridden; "Unknown" when none is set. Any thread.
  static std::string SystemLanguage();
  /// Overrides SystemLanguage (tests, a device setting); nullopt goes back to the environment.
  static void SetSystemLanguage(std::optional<std::string> language);
};

}  // namespace Monetization

namespace tf {
/// A configuration reference in content is its resource path.
template <>
struct FieldCodec<const Monetization::InternetPanelConfiguration*> {
  static bool Read(const nlohmann::json& j, const Monetization::InternetPanelConfiguration*& v, ReadContext& ctx);
  static void Write(const Monetization::InternetPanelConfiguration* const& v, nlohmann::json& j);
  static void Copy(const Monetization::InternetPanelConfiguration* const& from,
                   const Monetization::InternetPanelConfiguration*& to, CloneContext&) { to = from; }
};
}  // namespace tf
