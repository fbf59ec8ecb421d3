/*
 * Counts what Haptics has recorded after each call to HapticPulse: IfEnabled pulses only when the
 * stored Vibration value is exactly 1, while Always pulses whatever is stored.
 */
#include "game/flow/haptic_pulse.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/device/haptics.h"
#include "platform/engine/game_object.h"
#include "platform/storage/player_prefs.h"
#include "tests/support/engine_fixture.h"

namespace tf::testing {
namespace {

class HapticPulseTest : public EngineTest {
 protected:
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }
};

TEST_F(HapticPulseTest, PulsesOnlyWhenVibrationIsExactlyOneUnlessAskedAlways) {
  struct Case {
    std::optional<int> vibration;  // nullopt: never stored
    bool pulses;
  } cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
  GameObject* host = GameObject::Create("Host");
  for (const Case& c : cases) {
    // The -100 only labels the never-stored case in the trace; no case stores it.
    SCOPED_TRACE(c.vibration.value_or(-100));
    PlayerPrefs::DeleteAll();
    if (c.vibration) PlayerPrefs::SetInt("Vibration", *c.vibration);
    Haptics::ClearRecorded();
    ::HapticPulse::IfEnabled(host);
    ASSERT_EQ(Haptics::Recorded().size(), c.pulses ? 1u : 0u);
    if (c.pulses) {
      EXPECT_EQ(Haptics::Recorded()[0].pattern, HapticPattern::SoftImpact);
      EXPECT_EQ(Haptics::Recorded()[0].host, "Host");
      EXPECT_TRUE(Haptics::Recorded()[0].includingRumble);
    }
    // Without this second clearing, the case with Vibration 1 would count two pulses below, the
    // one from IfEnabled and the one from Always.
    Haptics::ClearRecorded();
    ::HapticPulse::Always(host);
    EXPECT_EQ(Haptics::Recorded().size(), 1u);
  }
}

}  // namespace
}  // namespace tf::testing
