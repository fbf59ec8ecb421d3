/*
 * Waits for two events in order, a flush and then water entering the trigger, and acts once on the
 * pair. ComportFlushed only sets isFlushed; the trigger does the pushing, and isOneTime shuts it
 * afterwards.
 */
#include "game/mechanics/scripted/comport_flush.h"

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(ComportFlush) {
  type.Base<tf::Behaviour>()
      .Field("rbOfFloatingObject", &ComportFlush::rbOfFloatingObject)
      .Field("flushForce", &ComportFlush::flushForce)
      .Field("outPos", &ComportFlush::outPos)
      .Field("garbage", &ComportFlush::garbage)
      .Field("isOneTime", &ComportFlush::isOneTime)
      .Field("isFlushed", &ComportFlush::isFlushed)
      .Operation("ComportFlushed", &ComportFlush::ComportFlushed);
}

namespace {
constexpr float GarbageOutSeconds = 1;
}

void ComportFlush::ComportFlushed() { isFlushed = true; }

void ComportFlush::OnTriggerEnter2D(tf::Collider2D& other) {
  // Water that enters before the flush is ignored without using up the single action; some has to
  // enter after the flush for anything to move.
  if (!other.CompareTag("Water") || !isFlushed || isOneTime) return;
  isOneTime = true;
  for (const tf::Ref<tf::Rigidbody2D>& body : rbOfFloatingObject)
    if (body) body->AddForce({flushForce, 0}, tf::ForceMode2D::Impulse);
  if (garbage && outPos)
    tf::Tweens::Move(*garbage, outPos->position(), GarbageOutSeconds).SetEase(tf::Ease::OutSine);
}
