#pragma once
// The game's one haptic pulse: a soft impact, rumbling controllers too, never a plain vibration.

namespace tf {
class GameObject;
}

class HapticPulse {
 public:
  /// Pulses only while the stored "Vibration" is 1; `host` times the pattern's later pulses.
  static void IfEnabled(tf::GameObject* host);
  /// Pulses whatever the setting says (the settings toggle turning vibration on).
  static void Always(tf::GameObject* host);
};
