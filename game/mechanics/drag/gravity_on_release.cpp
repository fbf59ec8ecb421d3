#include "game/mechanics/drag/gravity_on_release.h"

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(GravityOnRelease) { type.Base<tf::Behaviour>().Field("gravityScale", &GravityOnRelease::gravityScale); }

void GravityOnRelease::OnMouseUp() {
  auto* body = GetComponent<tf::Rigidbody2D>();
  if (!body) {
    tf::Debug::LogError(gameObject().name() + ": GravityOnRelease has no Rigidbody2D to let fall");
    return;
  }
  body->SetGravityScale(gravityScale);
  body->WakeUp();  // an item left still in the air has gone to sleep and would stay there
  // Once is enough: the item keeps falling after every later release too.
  SetEnabled(false);
}
