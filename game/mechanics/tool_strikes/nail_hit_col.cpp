#include "game/mechanics/tool_strikes/nail_hit_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/tool_strikes/nail_hit_level.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"

TF_REGISTER(NailHitCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &NailHitCol::onetime)
      .Field("hitParticles", &NailHitCol::hitParticles)
      .Field("yPos", &NailHitCol::yPos)
      .Field("nailHitLevel", &NailHitCol::nailHitLevel)
      .Field("counter", &NailHitCol::counter)
      .Field("vilocity", &NailHitCol::vilocity)
      .Operation("enableHit", &NailHitCol::enableHit);
}

namespace {
constexpr float MinSpeed = 10;
constexpr float SinkPerBlow = 0.76f;
}  // namespace

void NailHitCol::OnEnable() {
  if (yPosRead_) return;
  yPosRead_ = true;
  yPos = transform().localPosition().y;
}

void NailHitCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!ToolStrikes::IsStrikingPart(other)) return;
  if (!(ToolStrikes::VelocityOf(vilocity).Magnitude() > MinSpeed) || !onetime) return;
  HapticPulse::IfEnabled(&gameObject());
  if (hitParticles) hitParticles->Play();
  if (nailHitLevel) nailHitLevel->playHitSound();
  yPos -= SinkPerBlow;
  tf::Tweens::LocalMoveY(transform(), yPos, 0.1f);
  // Disarmed before anything else enters: a tool with two striking parts reports each of them
  // for one blow, and only the first may count.
  onetime = false;
  if (++counter < 2) {
    Invoke("enableHit", 1.0f);
    return;
  }
  // Driven home: it never re-arms, and none of its triggers hears a strike again. Its solid
  // parts stay, so the head still stops the tool.
  for (tf::Collider2D* collider : gameObject().GetComponents<tf::Collider2D>())
    if (collider->isTrigger) tf::Destroy(collider);
  if (nailHitLevel) nailHitLevel->NailHit();
}

void NailHitCol::enableHit() { onetime = true; }
