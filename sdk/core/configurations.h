#pragma once
// The configuration objects the SDK core reads fields of. Each is a data asset loaded from
// content/Resources/Configurations/; a fresh object has the defaults written here.
// (The objects the core only hands on, such as the ad units and consent settings, belong to the
// services that read them.)

#include <string>

#include "platform/engine/scriptable_object.h"

namespace Monetization {

/// Whether the SDK starts by itself once the first scene has loaded.
class SDKConfiguration : public tf::ScriptableObject {
 public:
  bool AutoInitialize = true;
};

/// The privacy-policy panel shown on the first launch, and the policy's web address.
class PrivacyConfiguration : public tf::ScriptableObject {
 public:
  std::string PrivacyPolicyLink;
  std::string PanelPath;
};

/// How the no-internet panel is shown.
class InternetPanelConfiguration : public tf::ScriptableObject {
 public:
  enum class PanelVisibility { ViaCode = 0, UpdateLoop = 1 };
  PanelVisibility Visibility = PanelVisibility::ViaCode;
  bool PauseTimeScale = true;
  bool MuteAudioListener = true;
  std::string PanelPath;
};

}  // namespace Monetization
