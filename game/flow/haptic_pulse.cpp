/*
 * Builds the haptic request in one place and plays it; IfEnabled puts the stored setting in front,
 * where a value other than 1 means no pulse.
 */
#include "game/flow/haptic_pulse.h"

#include "platform/device/haptics.h"
#include "platform/storage/player_prefs.h"

void HapticPulse::IfEnabled(tf::GameObject* host) {
  if (tf::PlayerPrefs::GetInt("Vibration") == 1) Always(host);
}

void HapticPulse::Always(tf::GameObject* host) {
  tf::HapticRequest request;
  request.pattern = tf::HapticPattern::SoftImpact;
  request.defaultToRegularVibrate = false;
  request.includingRumble = true;
  request.controllerId = -1;
  request.host = host;
  tf::Haptics::Play(request);
}
