/*
 * Holds the game still while the no-internet panel lives and serves its buttons. Awake applies the
 * pause and mute that the configuration asks for and OnDestroy lifts them, each sending an
 * analytics event. ShowToast picks by system language between a toast and OpenWifiSettings, which
 * itself falls back to the toast. The language comes from a mutex-guarded override or else the
 * environment. The codec at the end stores the configuration reference as text.
 */
#include "sdk/internet/internet_panel_object.h"

#include <cstdlib>
#include <mutex>

#include "platform/android/android_java.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/debug.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/mobile_toast.h"

namespace Monetization {
namespace {

constexpr const char* NoInternetText = "No Internet Connection!";

// value is read and written under mutex; nullopt leaves the choice to the environment.
struct LanguageOverride {
  std::mutex mutex;
  std::optional<std::string> value;
  static LanguageOverride& Get() {
    static LanguageOverride state;
    return state;
  }
};

// ISO 639-1 codes of the languages the store lists most, by the names the engine reports.
std::string LanguageName(const std::string& code) {
  static const std::pair<const char*, const char*> names[] = {
      {"en", "English"},  {"de", "German"},  {"fr", "French"},     {"es", "Spanish"},   {"it", "Italian"},
      {"pt", "Portuguese"}, {"ru", "Russian"}, {"tr", "Turkish"},  {"ja", "Japanese"},  {"ko", "Korean"},
      {"zh", "Chinese"},  {"ar", "Arabic"},  {"nl", "Dutch"},      {"pl", "Polish"},    {"sv", "Swedish"},
      {"uk", "Ukrainian"}, {"id", "Indonesian"}, {"vi", "Vietnamese"}, {"th", "Thai"}, {"hi", "Hindi"}};
  // The match is exact and case-sensitive; an unlisted code gives "Unknown", which ShowToast
  // treats as not English.
  for (const auto& [c, name] : names)
    if (code == c) return name;
  return "Unknown";
}

void SendPanelEvent(const char* state) {
  Runtime::Analytics::AnalyticsManager::SendAppMetricaEvent("Monetization", std::vector<std::string>{"InternetPopup", state});
}

}  // namespace

// configuration must be set before Awake and kept until OnDestroy, or the pause and its release
// would not pair up. Without one, time and audio are left alone but the events still go out.
void InternetPanelObject::Awake() {
  if (configuration) {
    if (configuration->PauseTimeScale) tf::Time::SetTimeScale(0);
    if (configuration->MuteAudioListener) tf::AudioListener::SetPause(true);
  }
  SendPanelEvent("Show");
}

void InternetPanelObject::OnDestroy() {
  if (configuration) {
    // Always 1: whatever slowed the game before the panel is not ours to restore.
    if (configuration->PauseTimeScale) tf::Time::SetTimeScale(1);
    if (configuration->MuteAudioListener) tf::AudioListener::SetPause(false);
  }
  SendPanelEvent("Hide");
}

void InternetPanelObject::PanelRetryButton() { OnRetryButtonClickedEvent.Invoke(); }

void InternetPanelObject::ShowToast() {
  if (SystemLanguage() == "English")
    MobileToast::Show(NoInternetText, false);
  else
    OpenWifiSettings();
}

// Each condition checks one thing the launch needs and names its failure. A variable declared in a
// condition stays in scope for the later branches, which is how the last one can use activity and
// action. Success returns early; the failures collected here reach the log and toast at the
// bottom.
void InternetPanelObject::OpenWifiSettings() {
  std::string failure;
  if (auto activity = tf::CurrentActivity(); !tf::JavaClassRegistry::Find(activity->className())) {
    failure = "no activity implementation for " + activity->className();
  } else if (!tf::JavaObject(activity->Call("getSystemService", {std::string("wifi")}))) {
    failure = "the wifi system service is unavailable";
  } else if (const std::string action =
                 tf::JavaString(tf::AndroidJavaClass("android.net.wifi.WifiManager").GetStatic("ACTION_PICK_WIFI_NETWORK"));
             action.empty()) {
    failure = "WifiManager.ACTION_PICK_WIFI_NETWORK is unavailable";
  } else if (!tf::AndroidJavaClass("android.content.Intent").Exists()) {
    failure = "android.content.Intent is unavailable";
  } else {
    try {
      activity->CallOrThrow("startActivity", {tf::AndroidJavaObject::New("android.content.Intent", {action})});
      return;
    } catch (const tf::JavaException& e) {
      failure = e.what();
    }
  }
  tf::Debug::LogError("OpenWifiSettings failed: " + failure);
  MobileToast::Show(NoInternetText, false);
}

std::string InternetPanelObject::SystemLanguage() {
  {
    auto& o = LanguageOverride::Get();
    std::lock_guard lock(o.mutex);
    if (o.value) return *o.value;
  }
  // The first variable that is set and not empty decides, even if its code is unlisted.
  // "pt_BR.UTF-8" is cut at the underscore to "pt" and gives "Portuguese"; "de" has no separator
  // and is used whole; "C.UTF-8" counts as English.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string locale = value;
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "English";
    return LanguageName(locale.substr(0, locale.find_first_of("_.@")));
  }
  return "Unknown";
}

void InternetPanelObject::SetSystemLanguage(std::optional<std::string> language) {
  auto& o = LanguageOverride::Get();
  std::lock_guard lock(o.mutex);
  o.value = std::move(language);
}

TF_REGISTER(InternetPanelObject) {
  type.Base<tf::Behaviour>()
      .Field("configuration", &InternetPanelObject::configuration)
      .Operation("PanelRetryButton", &InternetPanelObject::PanelRetryButton)
      .Operation("ShowToast", &InternetPanelObject::ShowToast)
      .Operation("OpenWifiSettings", &InternetPanelObject::OpenWifiSettings);
}

}  // namespace Monetization

namespace tf {

// v changes only on success or an explicit null; a wrong type or a missing asset fails and leaves
// it as it was.
bool FieldCodec<const Monetization::InternetPanelConfiguration*>::Read(
    const nlohmann::json& j, const Monetization::InternetPanelConfiguration*& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return ctx.Fail("a resource path of an InternetPanelConfiguration");
  const std::string path = j.get<std::string>();
  auto* asset = Resources::Exists(path) ? Resources::Load<Monetization::InternetPanelConfiguration>(path) : nullptr;
  if (!asset) return ctx.Fail("an InternetPanelConfiguration at \"" + path + "\"");
  v = asset;
  return true;
}

// Read expects a resource path, so a round trip needs name() to return that path.
void FieldCodec<const Monetization::InternetPanelConfiguration*>::Write(
    const Monetization::InternetPanelConfiguration* const& v, nlohmann::json& j) {
  j = v ? nlohmann::json(v->name()) : nlohmann::json(nullptr);
}

}  // namespace tf
