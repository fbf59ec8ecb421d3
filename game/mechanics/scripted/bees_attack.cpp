/*
 * Releases a list of bees one at a time, each on a jump of random length to a random point near
 * the target, then completes the level. OnEnable starts the sequence, and released_ keeps a later
 * enabling from starting another.
 */
#include "game/mechanics/scripted/bees_attack.h"

#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"

TF_REGISTER(BeesAttack) {
  type.Base<tf::Behaviour>().Field("AllBees", &BeesAttack::AllBees).Field("Target", &BeesAttack::Target);
}

namespace {
constexpr float Spread = 0.5f;
constexpr float JumpPower = 1;
constexpr float MinFlightSeconds = 0.7f;
constexpr float MaxFlightSeconds = 1.3f;
constexpr float NextBeeSeconds = 0.02f;
}  // namespace

void BeesAttack::OnEnable() {
  if (released_) return;
  released_ = true;
  StartSequence(Swarm());
}

tf::Sequence BeesAttack::Swarm() {
  for (const tf::Ref<tf::Transform>& bee : AllBees) {
    if (bee) {
      bee->gameObject().SetActive(true);
      // Both this position and the jump are local, so the bees meet the target only when they
      // share its parent space. With no Target they gather round their local origin.
      const tf::Vector3 centre = Target ? Target->localPosition() : tf::Vector3{};
      const float x = tf::Random::Range(centre.x - Spread, centre.x + Spread);
      const float y = tf::Random::Range(centre.y - Spread, centre.y + Spread);
      const float seconds = tf::Random::Range(MinFlightSeconds, MaxFlightSeconds);
      tf::Tweens::LocalJump(*bee, {x, y, 0}, JumpPower, 1, seconds);
    }
    co_await tf::WaitSeconds(NextBeeSeconds);
  }
  // Reached 0.02 s after the last entry's turn, while a flight takes at least 0.7 s, so the level
  // completes with bees still in the air.
  Mechanics::CompleteLevel(*this);
}
