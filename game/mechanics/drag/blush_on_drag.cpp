/*
 * Each frame sets the body's velocity to a vector of fixed length pointing from the object to the
 * pointer; without a body or a main camera the frame is skipped.
 */
#include "game/mechanics/drag/blush_on_drag.h"

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody_2d.h"

using namespace tf;

TF_REGISTER(BlushOnDrag) { type.Base<Behaviour>(); }

namespace {
constexpr float ChaseSpeed = 5.0f;
}

void BlushOnDrag::Update() {
  // Looked up again only while there is none, so a body added later still counts.
  if (!body_) body_ = GetComponent<Rigidbody2D>();
  Rigidbody2D* body = body_.get();
  Camera* camera = Camera::main();
  if (!body || !camera) return;
  Vector3 screen = Input::mousePosition();
  screen.z = 0;
  Vector2 delta = Vector2(camera->ScreenToWorldPoint(screen)) - Vector2(transform().position());
  float distance = delta.Magnitude();
  // An offset of (6, 8) has length 10 and gives velocity (3, 4). The threshold avoids dividing by
  // zero and stops the body at the pointer.
  body->SetVelocity(distance > 0.00001f ? delta / distance * ChaseSpeed : Vector2{});
}
