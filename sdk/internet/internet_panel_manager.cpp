/*
 * Watches the connection and opens or closes a single panel to match. Tick polls and calls
 * TogglePanel on a change; ShowIfNoInternetAvailable and the panel's retry button lead to the same
 * method. The panel and its configuration are static, while the timer and last status belong to
 * each manager. A module drops both static pointers when an engine run starts or stops.
 */
#include "sdk/internet/internet_panel_manager.h"

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/services/service_settings.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_configurations_path.h"
#include "sdk/core/monetization_links.h"
#include "sdk/internet/internet_panel_object.h"

namespace Monetization {
namespace {

InternetPanelConfiguration* LoadConfiguration() {
  // A failed load is not remembered: the next call looks again and logs again.
  if (!InternetPanelManager::configuration) {
    const std::string& path = MonetizationConfigurationsPath::Internet;
    if (tf::Resources::Exists(path)) InternetPanelManager::configuration = tf::Resources::Load<InternetPanelConfiguration>(path);
    if (!InternetPanelManager::configuration)
      Message::LogError(Tag::SDK, "Internet panel stopped: missing configuration object \"" + path + "\"");
  }
  return InternetPanelManager::configuration;
}

class InternetLink final : public IInternetLink {
 public:
  bool InternetAvailable() override { return InternetPanelManager::InternetAvailable(); }
  std::unique_ptr<ITickable> CreatePanelManager() override { return std::make_unique<InternetPanelManager>(); }
};

// The resource cache is emptied between engine runs, and the panel belongs to its run.
class InternetPanelModule final : public tf::EngineModule {
 public:
  InternetPanelModule() : tf::EngineModule(0, tf::PhasesOf<InternetPanelModule>()) {}
  void Startup() override { Forget(); }
  void Shutdown() override { Forget(); }

 private:
  // Clears the pointers without destroying anything; a configuration pointer kept past the emptied
  // cache would dangle.
  static void Forget() {
    InternetPanelManager::panelObject = nullptr;
    InternetPanelManager::configuration = nullptr;
  }
};
InternetPanelModule internetPanelModule;

// The flag exists to run the lambda during static initialisation, so SetInternet must work that
// early.
const bool installed = [] {
  MonetizationLinks::SetInternet(std::make_shared<InternetLink>());
  return true;
}();

}  // namespace

bool InternetPanelManager::InternetAvailable() {
  // "--offline" tells the stand-ins and the connectivity test alike, and Offline() already asks
  // the device whether it reaches a network.
  return !tf::ServiceSettings::Offline();
}

void InternetPanelManager::ShowIfNoInternetAvailable() {
  if (!InternetAvailable()) TogglePanel(false);
}

void InternetPanelManager::TogglePanel(bool internetAvailable) {
  if (internetAvailable) {
    if (InternetPanelObject* panel = panelObject.get()) {
      tf::Debug::Announce("Online again: the no-internet panel is closed");
      tf::Destroy(&panel->gameObject());
    }
    panelObject = nullptr;
    return;
  }
  // The remote switch blocks opening only. Closing has returned above, so a panel already up can
  // still go away.
  if (!MonetizationLinks::Remote().ShowInternetPopup()) {
    Message::LogWarning(Tag::SDK, "Failed to show internet panel because panel is disabled via remote config!");
    return;
  }
  if (panelObject) return;
  InternetPanelConfiguration* config = LoadConfiguration();
  if (!config) return;
  const tf::Prefab* prefab = tf::Resources::LoadPrefab(config->PanelPath);
  tf::GameObject* instance = prefab ? tf::Instantiate(prefab) : nullptr;
  // A missing prefab, a failed instantiation and a missing component all end as null here and
  // share one error; an instance already made is destroyed so that it does not linger.
  InternetPanelObject* panel = instance ? instance->GetComponent<InternetPanelObject>() : nullptr;
  if (!panel) {
    Message::LogError(Tag::SDK, "Internet panel stopped: no panel at \"" + config->PanelPath + "\"");
    if (instance) tf::Destroy(instance);
    return;
  }
  panel->OnRetryButtonClickedEvent.Subscribe(&InternetPanelManager::OnRetryButtonClicked);
  tf::DontDestroyOnLoad(instance);
  panelObject = tf::Ref<InternetPanelObject>(panel);
  tf::Debug::Announce("Offline: the no-internet panel is up");
}

void InternetPanelManager::OnRetryButtonClicked() {
  if (InternetAvailable()) TogglePanel(true);
}

// timer starts at 2, so the first tick polls at once. After that more than 1 second must add up:
// at 0.25 s a frame, the fourth frame reaches exactly 1 and returns, and the fifth polls. status
// starts true, so starting online does nothing.
void InternetPanelManager::Tick() {
  timer += tf::Time::unscaledDeltaTime();
  if (timer <= 1) return;
  timer = 0;
  const bool available = InternetAvailable();
  if (available == status) return;
  status = available;
  TogglePanel(status);
}

}  // namespace Monetization

namespace Monetization::MonetizationServices::Internet {

bool IsAvaialble() { return InternetPanelManager::InternetAvailable(); }

void ShowPanelIfRequired() { InternetPanelManager::ShowIfNoInternetAvailable(); }

}  // namespace Monetization::MonetizationServices::Internet
