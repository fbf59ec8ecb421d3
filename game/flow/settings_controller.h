#pragma once
// SettingsController: the settings panel's sound and haptics toggles, the privacy link, the way
// home and the close button (the last two may ask for an interstitial).

#include <string>

#include "platform/engine/component.h"

namespace tf {
class Image;
class Sprite;
}  // namespace tf

class SettingsController : public tf::Behaviour {
 public:
  tf::Ref<tf::Image> VolumeSp;
  tf::Ref<tf::Image> VibSp;
  const tf::Sprite* VibOff = nullptr;
  const tf::Sprite* VibOn = nullptr;
  const tf::Sprite* VolumeOff = nullptr;
  const tf::Sprite* VolumeOn = nullptr;

  /// Stores "Sound" and "Vibration" = 1 when absent, shows both looks, sets the master volume.
  void Start() override;
  /// Flips "Sound" (1 <-> 0) with its look and the master volume; other values are left alone.
  void SoundClick();
  /// Flips "Vibration"; turning it on gives one soft-impact pulse.
  void VibrationClick();
  /// Opens the privacy-policy link.
  void PrivacyBtn();
  /// Loads `sceneName`; past ShowAdAfterLevel asks for a "HomeBtn" interstitial.
  void HomeBtn(std::string sceneName);
  /// Past ShowAdAfterLevel asks for a "SettingPanelClose" interstitial (the wiring closes the panel).
  void SettingCross();
};
