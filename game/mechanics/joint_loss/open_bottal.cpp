/*
 * Measures the cork's distance from its start on each physics step and removes the hinge when it
 * is too great. The watcher then reports the loss through OnJointLost, which plays the sound and
 * fires OnBreak.
 */
#include "game/mechanics/joint_loss/open_bottal.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(OpenBottal) {
  type.Base<JointLossWatcher>()
      .Field("initialPos", &OpenBottal::initialPos)
      .Field("OnBreak", &OpenBottal::OnBreak)
      .Field("diffValue", &OpenBottal::diffValue)
      .Field("Particles", &OpenBottal::Particles)
      .Operation("ShowParticles", &OpenBottal::ShowParticles);
}

void OpenBottal::ShowParticles() {
  for (const auto& particle : Particles)
    if (particle) particle->SetActive(true);
}

void OpenBottal::Arm() { initialPos = transform().position(); }

void OpenBottal::BeforeLossCheck() {
  // With diffValue 1, a distance of 1.0 keeps the hinge and 1.01 removes it. The test goes on
  // after the loss, when DestroyOwnJoint finds no hinge and does nothing.
  if (diffValue < tf::Vector3::Distance(transform().position(), initialPos)) DestroyOwnJoint();
}

void OpenBottal::OnJointLost() {
  PlayJointBreakSound();
  OnBreak.Invoke();
}
