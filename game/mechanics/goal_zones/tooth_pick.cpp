/*
 * Turns a "Sticky" collider that enters the trigger into cargo: its hinge is cut and its holder is
 * parented to the pick at the pick's own position. The running count is read by
 * ToothPickController when the pick reaches the plate.
 */
#include "game/mechanics/goal_zones/tooth_pick.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(ToothPick) {
  type.Base<tf::Behaviour>().Field("currentGems", &ToothPick::currentGems).Field("pickSound", &ToothPick::pickSound);
}

void ToothPick::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Sticky")) return;
  tf::GameObject& gem = other.gameObject();
  // Retagging makes a second contact from the same gem fail the tag test, so it is not counted
  // twice.
  gem.SetTag("Untagged");
  if (pickSound) pickSound->Play();
  tf::Destroy(&other);
  if (auto* hinge = gem.GetComponent<tf::HingeJoint2D>()) tf::Destroy(hinge);
  // A kinematic body ignores gravity, so the gem stays put on the pick until the plate makes it
  // dynamic.
  if (tf::Rigidbody2D* body = gem.GetComponentInParent<tf::Rigidbody2D>())
    body->SetBodyType(tf::RigidbodyType2D::Kinematic);
  // The gem hangs from a holder object; the holder moves onto the pick with it.
  tf::Transform& holder = gem.transform().parent() ? *gem.transform().parent() : gem.transform();
  holder.SetParent(&transform(), true);
  holder.SetPosition(transform().position());
  ++currentGems;
}
