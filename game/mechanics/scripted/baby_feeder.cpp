/*
 * Reacts to the bottle reaching the mouth and offers operations that hold it still or let it move.
 * The trigger acts once, guarded by isDone, and schedules two methods: the feeding animation at
 * 0.7 s and the win count at 1 s. stopFeederMove and enableFeederMove first kill the tweens on
 * this object, so a new turn does not compete with an older one.
 */
#include "game/mechanics/scripted/baby_feeder.h"

#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/final_col.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animation.h"
#include "platform/tween/tween.h"

TF_REGISTER(BabyFeeder) {
  type.Base<tf::Behaviour>()
      .Field("feederAnim", &BabyFeeder::feederAnim)
      .Field("feederFeedAnim", &BabyFeeder::feederFeedAnim)
      .Field("parentOfFeeder", &BabyFeeder::parentOfFeeder)
      .Field("isDone", &BabyFeeder::isDone)
      .Field("finalCol", &BabyFeeder::finalCol)
      .Operation("stopFeederMove", &BabyFeeder::stopFeederMove)
      .Operation("enableFeederMove", &BabyFeeder::enableFeederMove)
      .Operation("PlayFeederFeedAnim", &BabyFeeder::PlayFeederFeedAnim)
      .Operation("DoLevelComplete", &BabyFeeder::DoLevelComplete);
}

namespace {
constexpr float TurnSeconds = 0.3f;
constexpr float FeedTiltDegrees = -50;

// A missing body is accepted: the bottle still turns and only the constraint is skipped.
void Constrain(tf::Rigidbody2D* body, tf::RigidbodyConstraints2D constraints) {
  if (body) body->SetConstraints(constraints);
}
}  // namespace

void BabyFeeder::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Player") || isDone) return;
  Mechanics::DeactivateDragger();
  if (feederAnim) feederAnim->Play();
  isDone = true;
  // Both calls name their method by string, and both names are registered as operations above, so
  // a rename has to change the string, the registration and the method together.
  Invoke("PlayFeederFeedAnim", 0.7f);
  Invoke("DoLevelComplete", 1.0f);
}

void BabyFeeder::PlayFeederFeedAnim() {
  if (parentOfFeeder) transform().SetParent(&parentOfFeeder->transform());
  if (feederFeedAnim) feederFeedAnim->Play();
}

void BabyFeeder::DoLevelComplete() {
  if (finalCol) finalCol->TriggerData();
}

void BabyFeeder::stopFeederMove() {
  tf::Tweens::Kill(&gameObject());
  // A fed bottle keeps the angle it has; turning it upright would undo the drinking pose.
  if (!isDone) tf::Tweens::Rotate(transform(), {0, 0, 0}, TurnSeconds);
  Constrain(GetComponent<tf::Rigidbody2D>(), tf::RigidbodyConstraints2D::FreezeAll);
}

void BabyFeeder::enableFeederMove() {
  tf::Tweens::Kill(&gameObject());
  tf::Tweens::Rotate(transform(), {0, 0, FeedTiltDegrees}, TurnSeconds);
  Constrain(GetComponent<tf::Rigidbody2D>(), tf::RigidbodyConstraints2D::FreezeRotation);
}
