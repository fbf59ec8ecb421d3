/*
 * Starts the SDK in stages. Startup hooks count the session before the scene loads, then call
 * Initialize after it if the configuration allows. Initialize creates the runner object, sets the
 * remote defaults and deals with the privacy policy. Acceptance, stored or given in the panel,
 * leads to OnAccepted, which waits for the internet, initialises analytics and schedules ads and
 * then consent. The initialized flag guards against a second start until the engine module's
 * Shutdown resets it.
 */
#include "sdk/core/monetization_initialize_on_load.h"

#include "platform/device/device.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scriptable_object.h"
#include "sdk/core/configurations.h"
#include "sdk/core/message.h"
#include "sdk/core/mobile_toast.h"
#include "sdk/core/monetization_configurations_path.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/monetization_runner.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {
namespace {

// Once per engine run, which is once per process in the app.
bool initialized = false;

// A required configuration object, or nullptr after one error line naming its path.
template <class T>
T* LoadRequired(const std::string& path, const char* step) {
  T* asset = nullptr;
  // An asset of the wrong type fails the cast and is reported as missing, just like an absent one.
  if (tf::Resources::Exists(path)) asset = dynamic_cast<T*>(tf::Resources::LoadAsset(path, typeid(T)));
  if (!asset)
    Message::LogError(Tag::SDK, std::string(step) + " stopped: missing configuration object \"" + path + "\"");
  return asset;
}

constexpr float AdsDelay = 1.0f;
constexpr float ConsentDelay = 2.0f;
constexpr float ReachabilityRetry = 1.0f;

// The engine's pending SDK work belongs to its run; a new run starts from nothing.
class MonetizationProcess final : public tf::EngineModule {
 public:
  MonetizationProcess() : tf::EngineModule(0, tf::PhasesOf<MonetizationProcess>()) {}
  void Shutdown() override {
    ThreadDispatcher::Discard();
    DelayedActionManager::Discard();
    MonetizationRunner::OnAppFocus.Clear();
    // Lets Initialize work again in the next engine run; without it that run would only log the
    // "already started" warning.
    initialized = false;
  }
};
MonetizationProcess process;

const tf::StartupHook beforeSceneLoad(tf::StartupMoment::BeforeSceneLoad, &MonetizationInitializeOnLoad::Activate);
const tf::StartupHook afterSceneLoad(tf::StartupMoment::AfterSceneLoad, &MonetizationInitializeOnLoad::OnGameInitialized);

}  // namespace

void MonetizationInitializeOnLoad::Activate() {
  // Raised before it is logged, so the line includes this session: a stored 4 is logged as 5.
  MonetizationPreferences::SessionCount.Set(MonetizationPreferences::SessionCount.Get() + 1);
  Message::Log(Tag::SDK, "Session Count : " + std::to_string(MonetizationPreferences::SessionCount.Get()));
  MonetizationLinks::Analytics().ActivateAppMetrica();
}

void MonetizationInitializeOnLoad::OnGameInitialized() {
  auto* configuration = LoadRequired<SDKConfiguration>(MonetizationConfigurationsPath::SDK, "Automatic start");
  // With no configuration object or with AutoInitialize off, nothing starts here and Initialize
  // has to be called from code.
  if (configuration && configuration->AutoInitialize) Initialize();
}

std::future<void> MonetizationInitializeOnLoad::Initialize() {
  std::promise<void> done;
  // The future is complete on return in both paths. It does not tell the caller that analytics,
  // ads or consent are ready, as those start later.
  done.set_value();
  if (initialized) {
    Message::LogWarning(Tag::SDK, "Initialize: the SDK has already started");
    return done.get_future();
  }
  initialized = true;
  Message::Log(Tag::SDK, "Initializing TWMonetization v" + Version);
  tf::GameObject::Create("MonetizationObject")->AddComponent<MonetizationRunner>();
  tf::Screen::SetSleepTimeout(tf::SleepTimeout::NeverSleep);
  // Comes before the policy step, which may go straight on to OnAccepted, so the defaults are in
  // place by then.
  SetDefaultRemoteValues();
  LoadPrivacyPolicyPanel();
  return done.get_future();
}

void MonetizationInitializeOnLoad::SetDefaultRemoteValues() {
  IRemoteConfigLink& remote = MonetizationLinks::Remote();
  // A missing object skips only this entry; the two values below are still set.
  if (auto* defaults = LoadRequired<tf::ScriptableObject>(MonetizationConfigurationsPath::Remote, "AdsSettings default"))
    remote.AddOrUpdateValue("AdsSettings", tf::JsonUtility::ToJsonText(*defaults));
  remote.AddOrUpdateValue("Taichi_Enabled", false);
  remote.AddOrUpdateValue("Taichi_MaxValue", 0.15f);
  remote.SubscribeFetchComplete([] {
    const std::string value = MonetizationLinks::Remote().GetString("AdsSettings");
    if (value.empty()) return;
    // The value is inserted unquoted, so it must itself be JSON: {"a":1} is sent as
    // {"RemoteSettings":{"a":1}}.
    MonetizationLinks::Analytics().SendAppMetricaEvent("Monetization", "{\"RemoteSettings\":" + value + "}");
  });
}

void MonetizationInitializeOnLoad::LoadPrivacyPolicyPanel() {
  // As long as no consent choice is recorded, each start sets personalised ads to allowed.
  if (!MonetizationPreferences::HasUserConsent.Get()) MonetizationPreferences::PersonalizedAds.Set(true);
  // An earlier acceptance skips the panel and continues at once.
  if (MonetizationPreferences::PrivacyPolicy.Get()) {
    OnAccepted();
    return;
  }
  auto* privacy = LoadRequired<PrivacyConfiguration>(MonetizationConfigurationsPath::Privacy, "Privacy panel");
  if (!privacy) return;
  const tf::Prefab* panel = tf::Resources::LoadPrefab(privacy->PanelPath);
  // Without a panel nobody can accept, so the method ends before subscribing and the later stages
  // are not scheduled.
  if (!panel || !tf::Instantiate(panel)) {
    Message::LogError(Tag::SDK, "Privacy panel stopped: no panel at \"" + privacy->PanelPath + "\"");
    return;
  }
  MonetizationLinks::PrivacyPanel().SubscribePolicyAccepted(&MonetizationInitializeOnLoad::OnAccepted);
}

void MonetizationInitializeOnLoad::OnAccepted() {
  // The wait resumes on the main thread through the host's delayed actions, so it follows the
  // engine's unscaled clock like the two delays after it.
  if (!MonetizationLinks::Internet().InternetAvailable()) {
    // Schedules itself again every second until a connection is found; analytics, ads and consent
    // all wait behind this check.
    DelayedActionManager::Add(&MonetizationInitializeOnLoad::OnAccepted, ReachabilityRetry, true);
    return;
  }
  MonetizationLinks::Analytics().Initialize();
  DelayedActionManager::Add(&MonetizationInitializeOnLoad::InitAds, AdsDelay, true);
  // Both delays count from this moment, so consent follows ads by about one second (2.0 - 1.0),
  // not by two.
  DelayedActionManager::Add(&MonetizationInitializeOnLoad::GatherConsent, ConsentDelay, true);
}

void MonetizationInitializeOnLoad::InitAds() {
  if (auto* adUnits = LoadRequired<tf::ScriptableObject>(MonetizationConfigurationsPath::AdUnits, "InitAds"))
    MonetizationLinks::Ads().Initialize(*adUnits);
}

void MonetizationInitializeOnLoad::GatherConsent() {
  Message::Log(Tag::Consent, "GatherConsent");
  auto* configuration = LoadRequired<tf::ScriptableObject>(MonetizationConfigurationsPath::Consent, "GatherConsent");
  // Without the settings object consent is not gathered in this call; ads have their own delayed
  // action and do not depend on it.
  if (!configuration) return;
  MonetizationLinks::Consent().Initialize(*configuration, [](const std::string& response) {
    Message::Log(Tag::Consent, "Response : " + response);
    MonetizationLinks::Consent().UpdateConsentOnMainThread();
  });
}

void MonetizationInitializeOnLoad::VisitPrivacyPolicy() {
  MonetizationLinks::Ads().ExtendAppOpenTime();
  auto* privacy = LoadRequired<PrivacyConfiguration>(MonetizationConfigurationsPath::Privacy, "Privacy link");
  if (!privacy) return;
  // A press that opens nothing would leave the player wondering; say why and where to look,
  // whether the opener could not start or started and found no browser.
  auto explain = [link = privacy->PrivacyPolicyLink] {
    MobileToast::Show("No browser could open the link. The privacy policy is at " + link, true);
  };
  // The lambda holds its own copy of the link, so the opener can still call it after this method
  // has returned.
  if (!tf::Device::OpenURL(privacy->PrivacyPolicyLink, explain)) explain();
}

}  // namespace Monetization
