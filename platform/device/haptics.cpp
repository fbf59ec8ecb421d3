#include "platform/device/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace tf {
namespace {

struct Pending {
  double due = 0;
  RumbleStep pulse;
  int controllerId = -1;
  Ref<GameObject> host;
  bool hasHost = false;
};

struct State {
  std::vector<HapticRecord> recorded;
  std::vector<Pending> pending;
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  bool controllersReady = false;
  bool controllersFailed = false;
};

State& S() {
  static State state;
  return state;
}

bool EnsureControllers() {
  State& s = S();
  if (s.controllersReady) return true;
  if (s.controllersFailed) return false;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0) {
    Debug::LogWarning(std::string("Haptics: game controllers unavailable (") + SDL_GetError() + ")");
    s.controllersFailed = true;
    return false;
  }
  s.controllersReady = true;
  return true;
}

void CloseControllers() {
  State& s = S();
  for (auto& [id, controller] : s.controllers) SDL_GameControllerClose(controller);
  s.controllers.clear();
  if (s.controllersReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.controllersReady = false;
  s.controllersFailed = false;
}

Uint16 Motor(float strength) { return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF); }

// Rumbles the matching controllers; returns how many accepted the pulse.
int Rumble(const RumbleStep& pulse, int controllerId) {
  if (!EnsureControllers()) return 0;
  State& s = S();
  // Picks up controllers plugged in since the last pulse even when nobody pumps events.
  SDL_GameControllerUpdate();
  std::erase_if(s.controllers, [](auto& entry) {
    if (SDL_GameControllerGetAttached(entry.second)) return false;
    SDL_GameControllerClose(entry.second);
    return true;
  });
  int count = 0;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (controllerId != -1 && id != controllerId) continue;
    auto it = s.controllers.find(id);
    if (it == s.controllers.end()) {
      SDL_GameController* opened = SDL_GameControllerOpen(index);
      if (!opened) continue;
      it = s.controllers.emplace(id, opened).first;
    }
    const Uint32 ms = static_cast<Uint32>(std::max(1.0, pulse.duration * 1000.0));
    if (SDL_GameControllerRumble(it->second, Motor(pulse.low), Motor(pulse.high), ms) == 0) ++count;
  }
  return count;
}

// Desktop stand-ins for the phone's patterns: low is the heavy motor, high the light one.
const std::map<HapticPattern, std::vector<RumbleStep>>& Patterns() {
  static const std::map<HapticPattern, std::vector<RumbleStep>> patterns = {
      {HapticPattern::Selection, {{0, 0.02, 0.0f, 0.35f}}},
      {HapticPattern::Success, {{0, 0.04, 0.3f, 0.6f}, {0.12, 0.05, 0.4f, 0.8f}}},
      {HapticPattern::Warning, {{0, 0.05, 0.5f, 0.5f}, {0.15, 0.05, 0.5f, 0.5f}}},
      {HapticPattern::Failure, {{0, 0.06, 0.7f, 0.6f}, {0.1, 0.06, 0.7f, 0.6f}, {0.2, 0.08, 0.8f, 0.6f}}},
      {HapticPattern::LightImpact, {{0, 0.03, 0.15f, 0.4f}}},
      {HapticPattern::MediumImpact, {{0, 0.04, 0.4f, 0.6f}}},
      {HapticPattern::HeavyImpact, {{0, 0.05, 0.8f, 0.8f}}},
      {HapticPattern::RigidImpact, {{0, 0.02, 0.6f, 1.0f}}},
      {HapticPattern::SoftImpact, {{0, 0.05, 0.35f, 0.15f}}},
  };
  return patterns;
}

// The module that plays patterns' later pulses, below.
void WakeHapticsModule();

}  // namespace

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return "Selection";
    case HapticPattern::Success: return "Success";
    case HapticPattern::Warning: return "Warning";
    case HapticPattern::Failure: return "Failure";
    case HapticPattern::LightImpact: return "LightImpact";
    case HapticPattern::MediumImpact: return "MediumImpact";
    case HapticPattern::HeavyImpact: return "HeavyImpact";
    case HapticPattern::RigidImpact: return "RigidImpact";
    case HapticPattern::SoftImpact: return "SoftImpact";
  }
  return "?";
}

const std::vector<RumbleStep>& Haptics::StepsOf(HapticPattern pattern) { return Patterns().at(pattern); }

void Haptics::Play(HapticPattern pattern, GameObject* host) {
  HapticRequest request;
  request.pattern = pattern;
  request.host = host;
  Play(request);
}

void Haptics::Play(const HapticRequest& request) {
  HapticRecord record{request.pattern, request.controllerId, request.includingRumble,
                      request.host ? request.host->name() : std::string(), Time::frameCount(), Time::unscaledTime(), 0};
  if (request.includingRumble) {
    const auto& pulses = StepsOf(request.pattern);
    record.controllersRumbled = Rumble(pulses.front(), request.controllerId);
    for (size_t i = 1; i < pulses.size(); ++i)
      S().pending.push_back({Time::unscaledTime() + pulses[i].delay, pulses[i], request.controllerId, request.host,
                             request.host != nullptr});
    if (pulses.size() > 1) WakeHapticsModule();
  }
  S().recorded.push_back(std::move(record));
}

const std::vector<HapticRecord>& Haptics::Recorded() { return S().recorded; }
void Haptics::ClearRecorded() { S().recorded.clear(); }
int Haptics::PendingPulses() { return static_cast<int>(S().pending.size()); }

// Plays the later pulses of multi-pulse patterns when they fall due.
class HapticsModule final : public EngineModule {
 public:
  HapticsModule() : EngineModule(60, PhasesOf<HapticsModule>()) {}
  void Startup() override {
    S().recorded.clear();
    S().pending.clear();
  }
  void Shutdown() override {
    S().pending.clear();
    CloseControllers();
  }
  void PlatformEvents() override {
    // Asleep while no pattern is under way; Play wakes it for a pattern's later pulses.
    if (S().pending.empty()) return SleepIfIdle([] { return S().pending.empty(); });
    PlayDuePulses();
  }

 private:
  // Out of line, so that the frames without a pattern under way (nearly all) pay one test.
  [[gnu::noinline]] static void PlayDuePulses() {
    auto& pending = S().pending;
    const double now = Time::unscaledTime();
    // Kept from frame to frame, so that a pattern under way takes no memory as its pulses play.
    static std::vector<Pending> due;
    due.clear();
    std::erase_if(pending, [&](const Pending& p) {
      if (p.hasHost && !p.host) return true;  // the host is gone, and its timing with it
      if (p.due > now + 1e-9) return false;
      due.push_back(p);
      return true;
    });
    for (const Pending& p : due) Rumble(p.pulse, p.controllerId);
    due.clear();  // lets go of the hosts' references
  }
};

namespace {
HapticsModule hapticsModule;
void WakeHapticsModule() { hapticsModule.Wake(); }
}

}  // namespace tf
