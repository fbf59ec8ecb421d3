/*
 * Registers the three configuration classes and the panel-visibility enum with the engine's type
 * registry, pairing each public field with a text name. The names are plain string literals, so
 * renaming a member in the header leaves its registered name as it was until the literal is
 * changed too.
 */
#include "sdk/core/configurations.h"

#include "platform/engine/type_registry.h"

namespace Monetization {

TF_REGISTER(SDKConfiguration) {
  type.Base<tf::ScriptableObject>().Field("AutoInitialize", &SDKConfiguration::AutoInitialize);
}

TF_REGISTER(PrivacyConfiguration) {
  type.Base<tf::ScriptableObject>()
      .Field("PrivacyPolicyLink", &PrivacyConfiguration::PrivacyPolicyLink)
      .Field("PanelPath", &PrivacyConfiguration::PanelPath);
}

// Pairs each enumerator with its text name; a new enumerator needs its own pair here.
TF_REGISTER_ENUM(InternetPanelConfiguration::PanelVisibility,
                 {"ViaCode", InternetPanelConfiguration::PanelVisibility::ViaCode},
                 {"UpdateLoop", InternetPanelConfiguration::PanelVisibility::UpdateLoop});

TF_REGISTER(InternetPanelConfiguration) {
  type.Base<tf::ScriptableObject>()
      .Field("Visibility", &InternetPanelConfiguration::Visibility)
      .Field("PauseTimeScale", &InternetPanelConfiguration::PauseTimeScale)
      .Field("MuteAudioListener", &InternetPanelConfiguration::MuteAudioListener)
      .Field("PanelPath", &InternetPanelConfiguration::PanelPath);
}

}  // namespace Monetization
