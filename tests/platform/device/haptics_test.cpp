/*
 * Plays haptic patterns on SDL virtual game controllers and compares what their motors were told
 * with the steps the pattern declares. Each pad's rumble callback appends to a shared list, which
 * TakeMotorCalls empties, so a check sees only the calls made since the previous take.
 * Haptics::Recorded covers the other side: what was asked for, by which host, in which frame and
 * on how many controllers.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <mutex>

#include "platform/device/haptics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

struct Motors {
  Uint16 low, high;
  bool operator==(const Motors&) const = default;
};
// Guards motorCalls. Both are globals because SDL takes the rumble callback as a plain function
// pointer, which cannot capture the fixture.
std::mutex motorsMutex;
std::vector<Motors> motorCalls;

// Scales a strength to the 16-bit motor range and truncates: 0.5 gives 32767. Motors are compared
// for exact equality, so this must convert just as the played pulse does.
Motors Expected(const RumbleStep& p) {
  return {static_cast<Uint16>(p.low * 0xFFFF), static_cast<Uint16>(p.high * 0xFFFF)};
}

class HapticsTest : public testing::EngineTest {
 protected:
  // The engine shuts down while the pads still exist; only then are they detached and the SDL
  // subsystem released. That release pairs with the single init in AttachPad, so it is skipped
  // when no pad was attached.
  void TearDown() override {
    EngineTest::TearDown();
    for (SDL_JoystickID index : virtualPads_) SDL_JoystickDetachVirtual(index);
    if (!virtualPads_.empty()) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // A virtual game controller that records what its motors are told; returns its instance id.
  SDL_JoystickID AttachPad() {
    if (virtualPads_.empty()) {
      EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.Rumble = [](void*, Uint16 low, Uint16 high) {
      std::lock_guard lock(motorsMutex);
      // Zero on both motors means stop, not a pulse, so it is left out and the list holds only
      // real rumbles.
      if (low || high) motorCalls.push_back({low, high});
      return 0;
    };
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    virtualPads_.push_back(index);
    // The instance id is what a request's controllerId is matched against; it is not the same
    // thing as the device index.
    return SDL_JoystickGetDeviceInstanceID(index);
  }
  std::vector<Motors> TakeMotorCalls() {
    std::lock_guard lock(motorsMutex);
    return std::exchange(motorCalls, {});
  }
  std::vector<int> virtualPads_;
};

TEST_F(HapticsTest, EveryRequestIsRecordedWithItsHostAndFrame) {
  GameObject* host = GameObject::Create("Bin");
  // Three frames pass first, so the request must be stamped with frame 3.
  Frames(3);
  Haptics::Play(HapticPattern::SoftImpact, host);
  HapticRequest quiet;
  quiet.pattern = HapticPattern::Selection;
  quiet.includingRumble = false;
  quiet.controllerId = 4;
  Haptics::Play(quiet);
  const auto& records = Haptics::Recorded();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].pattern, HapticPattern::SoftImpact);
  EXPECT_EQ(records[0].host, "Bin");
  EXPECT_EQ(records[0].frame, 3);
  EXPECT_EQ(records[0].controllerId, -1);
  EXPECT_EQ(records[1].host, "");
  EXPECT_FALSE(records[1].includingRumble);
  EXPECT_EQ(records[1].controllerId, 4);
  Engine::Initialize({});
  EXPECT_TRUE(Haptics::Recorded().empty()) << "a fresh engine starts a fresh record";
}

TEST_F(HapticsTest, SoftImpactRumblesEveryConnectedController) {
  SDL_JoystickID first = AttachPad();
  AttachPad();
  Haptics::Play(HapticPattern::SoftImpact);
  EXPECT_EQ(Haptics::Recorded().back().controllersRumbled, 2);
  Motors soft = Expected(Haptics::StepsOf(HapticPattern::SoftImpact).front());
  EXPECT_EQ(TakeMotorCalls(), (std::vector<Motors>{soft, soft}));

  // Naming one pad's id narrows the request to it: one motor call instead of two.
  HapticRequest one;
  one.pattern = HapticPattern::HeavyImpact;
  one.controllerId = first;
  Haptics::Play(one);
  EXPECT_EQ(Haptics::Recorded().back().controllersRumbled, 1);
  EXPECT_EQ(TakeMotorCalls().size(), 1u);

  HapticRequest none;
  none.includingRumble = false;
  Haptics::Play(none);
  EXPECT_EQ(Haptics::Recorded().back().controllersRumbled, 0);
  EXPECT_TRUE(TakeMotorCalls().empty());
}

TEST_F(HapticsTest, LaterPulsesFollowOnTheClockWhileTheirHostLives) {
  AttachPad();
  const auto& success = Haptics::StepsOf(HapticPattern::Success);
  ASSERT_EQ(success.size(), 2u);
  GameObject* host = GameObject::Create("Host");
  Haptics::Play(HapticPattern::Success, host);
  // The first step plays within Play itself, while the second waits as a pending pulse.
  EXPECT_EQ(TakeMotorCalls(), std::vector<Motors>{Expected(success[0])});
  EXPECT_EQ(Haptics::PendingPulses(), 1);
  // Stops 0.02 s short of the second step's delay; the next 0.04 s carries the clock 0.02 s past
  // it.
  RunFor(success[1].delay - 0.02);
  EXPECT_EQ(Haptics::PendingPulses(), 1);
  RunFor(0.04);
  EXPECT_EQ(Haptics::PendingPulses(), 0);
  EXPECT_EQ(TakeMotorCalls(), std::vector<Motors>{Expected(success[1])});

  Haptics::Play(HapticPattern::Success, host);
  // Discards the immediate first pulse, so anything found after the host is destroyed could only
  // be the second.
  TakeMotorCalls();
  Destroy(host);
  RunFor(0.5);
  EXPECT_EQ(Haptics::PendingPulses(), 0);
  EXPECT_TRUE(TakeMotorCalls().empty()) << "a destroyed host takes its pending pulses with it";
}

}  // namespace
}  // namespace tf
