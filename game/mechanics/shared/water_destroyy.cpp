/*
 * Destroys the whole object of a collider tagged Water when it enters, and leaves other tags
 * alone.
 */
#include "game/mechanics/shared/water_destroyy.h"

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

TF_REGISTER(WaterDestroyy) { type.Base<tf::Behaviour>(); }

void WaterDestroyy::OnTriggerEnter2D(tf::Collider2D& other) {
  if (other.CompareTag("Water")) tf::Destroy(&other.gameObject());
}
