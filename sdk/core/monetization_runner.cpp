/*
 * Drives the SDK's per-frame services from the engine's callbacks. Start builds the tick list and
 * subscribes to app-state changes, Update walks the list, and OnDestroy ends the subscription.
 * Until Start has set the count, Update does nothing. Focus changes go out to subscribers, while
 * app-open ads depend on the separate app-state notification.
 */
#include "sdk/core/monetization_runner.h"

#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/type_registry.h"
#include "sdk/core/configurations.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_configurations_path.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {

void MonetizationRunner::Start() {
  tickables.push_back(&ThreadDispatcher::GetTickable());
  tickables.push_back(&DelayedActionManager::GetTickable());

  const std::string& path = MonetizationConfigurationsPath::Internet;
  // A missing configuration costs only the panel; the rest of Start still runs.
  auto* internet = tf::Resources::Exists(path) ? tf::Resources::Load<InternetPanelConfiguration>(path) : nullptr;
  if (!internet) {
    // Both conditions are read once, so a value fetched later does not add the panel to a running
    // host.
    Message::LogError(Tag::SDK, "Internet panel check stopped: missing configuration object \"" + path + "\"");
  } else if (internet->Visibility == InternetPanelConfiguration::PanelVisibility::UpdateLoop &&
             MonetizationLinks::Remote().ShowInternetPopup()) {
    if (auto manager = MonetizationLinks::Internet().CreatePanelManager()) {
      // The raw pointer is taken before the move; moving the unique_ptr leaves the object at the
      // same address.
      tickables.push_back(manager.get());
      owned_.push_back(std::move(manager));
    }
  }
  // Must follow the last push_back, since entries beyond this count are not ticked.
  tickablesCount = static_cast<int>(tickables.size());

  tf::DontDestroyOnLoad(&gameObject());
  // The handler captures this, so the subscription must not outlive the runner.
  appStateToken_ = MonetizationLinks::Ads().SubscribeAppStateChanged([this](AppState s) { OnAppStateChanged(s); });
}

void MonetizationRunner::Update() {
  // No guard: a tickable that throws ends this frame's loop, and the engine reports it.
  for (int i = 0; i < tickablesCount; ++i)
    if (ITickable* service = tickables[static_cast<size_t>(i)]; service->HasWork()) service->Tick();
}

void MonetizationRunner::OnApplicationPause(bool paused) {
  Message::Log(Tag::AppCycle, std::string("OnApplicationPause : ") + (paused ? "True" : "False"));
}

void MonetizationRunner::OnApplicationFocus(bool focused) {
  Message::Log(Tag::AppCycle, std::string("OnApplicationFocus : ") + (focused ? "True" : "False"));
  if (OnAppFocus.HasSubscribers()) OnAppFocus.Invoke(focused);
}

void MonetizationRunner::OnAppStateChanged(AppState state) {
  Message::Log(Tag::Admob, std::string("AppStateChanged: ") + AppStateName(state));
  if (state == AppState::Foreground) MonetizationLinks::Ads().ShowAppOpen();
}

void MonetizationRunner::OnDestroy() {
  MonetizationLinks::Remote().Dispose();
  // The token is still 0 if Start never ran or the subscription was not kept; unknown tokens are
  // ignored.
  MonetizationLinks::Ads().UnsubscribeAppStateChanged(appStateToken_);
}

TF_REGISTER(MonetizationRunner) { type.Base<tf::Behaviour>(); }

}  // namespace Monetization
