#pragma once
// MonetizationRunner: the behaviour on the surviving host object "MonetizationObject". From its
// first update on it ticks the SDK's per-frame services, in list order, on every frame they have
// work (dispatcher, delayed actions, then the no-internet panel manager when configured); it logs app pause and
// focus changes and asks for an app-open ad when the app returns to the foreground.

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/notification.h"
#include "sdk/core/tickable.h"

namespace Monetization {

class MonetizationRunner : public tf::Behaviour {
 public:
  /// Raised when the app gains (true) or loses (false) focus. Subscribe from any thread.
  static inline Notification<bool> OnAppFocus;

  /// Services ticked on the frames they have work; not owned (the panel manager is kept in `owned_`).
  std::vector<ITickable*> tickables;
  /// How many entries of `tickables` are ticked; fixed when the runner starts.
  int tickablesCount = 0;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void OnAppStateChanged(AppState state);
  std::vector<std::unique_ptr<ITickable>> owned_;
  int appStateToken_ = 0;
};

}  // namespace Monetization
