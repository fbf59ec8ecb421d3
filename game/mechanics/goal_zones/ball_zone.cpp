/*
 * Keeps a per-colour count of balls inside the hole by pairing trigger entries with exits, and
 * checks both colours after each counted entry. Subclasses supply the tag and the counter; the
 * drawing order changes for whatever crosses the edge, counted or not.
 */
#include "game/mechanics/goal_zones/ball_zone.h"

#include "game/flow/level_manager.h"
#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/goal_sink.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace {

constexpr int BallsPerColour = 3;
constexpr int InsideOrder = -2;  // drawn behind the hole's rim
constexpr int OutsideOrder = 7;

void SetSortingOrder(tf::GameObject& item, int order) {
  if (auto* sprite = item.GetComponent<tf::SpriteRenderer>()) sprite->sortingOrder = order;
}

}  // namespace

void BallZone::OnTriggerEnter2D(tf::Collider2D& other) {
  SetSortingOrder(other.gameObject(), InsideOrder);
  int* counter = Counter();
  if (!counter || !other.CompareTag(BallTag())) return;
  ++*counter;
  GoalSink::Take(gameObject(), other.gameObject());
  HapticPulse::IfEnabled(&gameObject());
  // Needs no null test: both zones return a counter only when the instance exists.
  LevelManager* level = LevelManager::instance;
  if (level->GreenBallCount == BallsPerColour && level->RedBallCount == BallsPerColour) Mechanics::CompleteLevel(*this);
}

void BallZone::OnTriggerExit2D(tf::Collider2D& other) {
  SetSortingOrder(other.gameObject(), OutsideOrder);
  int* counter = Counter();
  // The floor at zero stops an exit without a counted entry from driving the count negative.
  if (counter && other.CompareTag(BallTag()) && *counter > 0) --*counter;
}
