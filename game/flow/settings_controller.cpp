/*
 * Keeps two player settings, sound and vibration, in PlayerPrefs and mirrors each one in an icon;
 * sound also drives the listener volume. Start fills in missing keys before it reads them, and
 * each toggle reads the stored value afresh, so the preferences are the state and the icons just
 * show it. Going home and closing the panel share one level test that decides whether the SDK is
 * asked for an interstitial.
 */
#include "game/flow/settings_controller.h"

#include "game/flow/haptic_pulse.h"
#include "game/flow/in_game_remote_settings.h"
#include "game/flow/sdk_bridge.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/image.h"

using tf::PlayerPrefs;

namespace {
// An icon that is not wired is skipped, so the setting is still stored and applied without it.
void Show(const tf::Ref<tf::Image>& image, const tf::Sprite* look) {
  if (image) image->sprite = look;
}
// The comparison is strict: with ShowAdAfterLevel at 5, a stored "VisibleLevels" of 5 asks for no
// ad and 6 does.
bool PastAdLevel() { return PlayerPrefs::GetInt("VisibleLevels") > InGameRemoteSettings::ShowAdAfterLevel.GetValue(); }
}  // namespace

void SettingsController::Start() {
  // Testing for the key, not for a zero value, keeps a stored 0, so a player who turned sound off
  // finds it off at the next start.
  if (!PlayerPrefs::HasKey("Sound")) PlayerPrefs::SetInt("Sound", 1);
  if (!PlayerPrefs::HasKey("Vibration")) PlayerPrefs::SetInt("Vibration", 1);
  if (PlayerPrefs::GetInt("Sound") == 1) {
    Show(VolumeSp, VolumeOn);
    tf::AudioListener::SetVolume(1);
  } else {
    Show(VolumeSp, VolumeOff);
    tf::AudioListener::SetVolume(0);
  }
  Show(VibSp, PlayerPrefs::GetInt("Vibration") == 1 ? VibOn : VibOff);
}

void SettingsController::SoundClick() {
  int sound = PlayerPrefs::GetInt("Sound");
  if (sound == 1) {
    Show(VolumeSp, VolumeOff);
    PlayerPrefs::SetInt("Sound", 0);
    tf::AudioListener::SetVolume(0);
  } else if (sound == 0) {
    Show(VolumeSp, VolumeOn);
    PlayerPrefs::SetInt("Sound", 1);
    tf::AudioListener::SetVolume(1);
  }
}

void SettingsController::VibrationClick() {
  int vibration = PlayerPrefs::GetInt("Vibration");
  if (vibration == 1) {
    Show(VibSp, VibOff);
    PlayerPrefs::SetInt("Vibration", 0);
  } else if (vibration == 0) {
    // The stored "Vibration" is still 0 when this pulse is requested; it becomes 1 two lines
    // further down.
    HapticPulse::Always(&gameObject());
    Show(VibSp, VibOn);
    PlayerPrefs::SetInt("Vibration", 1);
  }
}

void SettingsController::PrivacyBtn() { SdkBridge::VisitPrivacyLink(); }

void SettingsController::HomeBtn(std::string sceneName) {
  tf::SceneManager::LoadScene(sceneName);
  if (PastAdLevel()) SdkBridge::ShowInterstitial("HomeBtn");
}

void SettingsController::SettingCross() {
  if (PastAdLevel()) SdkBridge::ShowInterstitial("SettingPanelClose");
}

TF_REGISTER(SettingsController) {
  type.Base<tf::Behaviour>()
      .Field("VolumeSp", &SettingsController::VolumeSp)
      .Field("VibSp", &SettingsController::VibSp)
      .Field("VibOff", &SettingsController::VibOff)
      .Field("VibOn", &SettingsController::VibOn)
      .Field("VolumeOff", &SettingsController::VolumeOff)
      .Field("VolumeOn", &SettingsController::VolumeOn)
      .Operation("SoundClick", &SettingsController::SoundClick)
      .Operation("VibrationClick", &SettingsController::VibrationClick)
      .Operation("PrivacyBtn", &SettingsController::PrivacyBtn)
      .Operation("HomeBtn", &SettingsController::HomeBtn)
      .Operation("SettingCross", &SettingsController::SettingCross);
}
