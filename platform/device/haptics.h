#pragma once
// Haptic feedback. A phone gives a pattern through its motor; on this build every connected game
// controller rumbles (SDL) and every request is recorded, so tests and headless runs can see
// exactly which pulses the game asked for. Haptics honours no setting itself: callers decide
// (the game reads its "Vibration" setting before asking).

#include <string>
#include <vector>

namespace tf {

class GameObject;

enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

struct HapticRequest {
  HapticPattern pattern = HapticPattern::SoftImpact;
  /// Fall back to a plain vibration where the device has no pattern support (phones only).
  bool defaultToRegularVibrate = false;
  /// Rumble game controllers as well.
  bool includingRumble = true;
  /// The controller to rumble by SDL instance id; -1 for every controller.
  int controllerId = -1;
  /// Times the later pulses of multi-pulse patterns; they are dropped once it is destroyed.
  GameObject* host = nullptr;
};

/// One request as recorded.
struct HapticRecord {
  HapticPattern pattern;
  int controllerId = -1;
  bool includingRumble = true;
  /// Name of the host object, "" without one.
  std::string host;
  /// Frame and unscaled seconds at which it was asked for.
  int frame = 0;
  double time = 0;
  /// Controllers that accepted the first rumble step.
  int controllersRumbled = 0;
};

/// One rumble step of a pattern: motor strengths 0..1, seconds.
struct RumbleStep {
  double delay = 0;
  double duration = 0.03;
  float low = 0;
  float high = 0;
};

class Haptics {
 public:
  /// Gives `pattern` with the default request options and `host` as its timing host. Main thread.
  static void Play(HapticPattern pattern, GameObject* host = nullptr);
  /// Gives a haptic pattern; rumbles now and schedules later pulses on the unscaled clock. Main thread.
  static void Play(const HapticRequest& request);
  /// The rumble steps a pattern is made of, first at delay 0.
  static const std::vector<RumbleStep>& StepsOf(HapticPattern pattern);
  /// Every request since the engine initialised (or Clear), oldest first.
  static const std::vector<HapticRecord>& Recorded();
  static void ClearRecorded();
  /// Rumble pulses still waiting for their delay.
  static int PendingPulses();
};

/// "SoftImpact" and friends, for logs and content.
const char* HapticPatternName(HapticPattern pattern);

}  // namespace tf
