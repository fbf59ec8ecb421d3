/*
 * While the finger is down, each physics step casts a short ray from the tool towards the pointer
 * and stores in the main controller's shared flag whether the farthest collider hit is skin. With
 * no finger, camera or hit, the flag keeps its last value.
 */
#include "game/mechanics/drag/skin_col_check.h"

#include "game/flow/main_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"

using namespace tf;

TF_REGISTER(SkinColCheck) { type.Base<Behaviour>().Field("rayLength", &SkinColCheck::rayLength); }

void SkinColCheck::FixedUpdate() {
  if (!Input::GetMouseButton(0)) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  Vector3 screen = Input::mousePosition();
  screen.z = 0;
  Vector2 pointer(camera->ScreenToWorldPoint(screen));
  Vector2 origin(transform().position());
  Vector2 delta = pointer - origin;
  float distance = delta.Magnitude();
  // A pointer on the centre gives a zero vector instead of a division by zero; an offset of (3, 4)
  // gives (0.6, 0.8).
  Vector2 direction = distance > 0.00001f ? delta / distance : Vector2{};
  // Nearest first, so the farthest hit is the one that stays.
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(origin, direction, rayLength))
    _MainController::In_SkinCol = hit.collider->CompareTag("Skin");
}
