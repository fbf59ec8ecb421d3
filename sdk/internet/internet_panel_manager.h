#pragma once
// InternetPanelManager: the connectivity test and the no-internet panel. Polled once per second
// (unscaled) by the SDK host when the panel's configuration asks for the update loop, or driven
// by code through ShowIfNoInternetAvailable. One panel at most, kept across scene loads; it
// closes when the connection is back (poll) or when retry is pressed while online.

#include "platform/engine/object.h"
#include "sdk/core/configurations.h"
#include "sdk/core/tickable.h"

namespace Monetization {

class InternetPanelObject;

class InternetPanelManager final : public ITickable {
 public:
  /// The panel on screen, or null.
  static inline tf::Ref<InternetPanelObject> panelObject;
  /// Loaded on first need; owned by the resource cache.
  static inline InternetPanelConfiguration* configuration = nullptr;

  float timer = 2;
  bool status = true;

  /// True unless the device reports no network (or the stand-ins are told to be offline). No
  /// request is made. Any thread.
  static bool InternetAvailable();
  /// Shows the panel when offline now. Main thread.
  static void ShowIfNoInternetAvailable();
  /// Shows (offline) or closes (online) the panel. Main thread.
  static void TogglePanel(bool internetAvailable);
  /// The panel's retry: closes it when online, else nothing. Main thread.
  static void OnRetryButtonClicked();
  /// The once-per-second poll on unscaled time. Main thread.
  void Tick() override;
};

}  // namespace Monetization

namespace Monetization::MonetizationServices::Internet {
/// Whether the network is reachable. Any thread.
bool IsAvaialble();
/// Shows the no-internet panel when offline. Main thread.
void ShowPanelIfRequired();
}  // namespace Monetization::MonetizationServices::Internet
