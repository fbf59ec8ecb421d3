/*
 * One handler serves both honeycomb tags: either kind goes to the spring and plays the sound, and
 * the bees' tag also activates their scene.
 */
#include "game/mechanics/attachments/stick_col.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(StickCol) {
  type.Base<tf::Behaviour>()
      .Field("Connector", &StickCol::Connector)
      .Field("BeesAttack", &StickCol::BeesAttack)
      .Field("AttachSound", &StickCol::AttachSound)
      .Field("onetime", &StickCol::onetime);
}

void StickCol::OnTriggerEnter2D(tf::Collider2D& other) {
  const bool withBees = other.CompareTag("BeeHoneyComb");
  if (!onetime || !(withBees || other.CompareTag("HoneyComb"))) return;
  // Not set again in this class, so further pieces are ignored until something outside re-arms the
  // stick.
  onetime = false;
  if (Connector) Connector->SetConnectedBody(other.attachedRigidbody());
  if (withBees && BeesAttack) BeesAttack->SetActive(true);
  if (AttachSound) AttachSound->Play();
}
