/*
 * Finds the main camera, remembering the answer, and converts between screen pixels, viewport
 * fractions and world points. The conversions use only the camera's position, its orthographicSize
 * and the screen's size, so a rotated camera gives the same results as an upright one.
 */
#include "platform/engine/camera.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"

namespace tf {

Camera* Camera::main() {
  // Asked several times a frame (drawing, drags, presses), while what decides it changes a few
  // times a level: the search runs again only after ForgetMain.
  if (mainKnown_) return main_;
  auto enabledCamera = [](const GameObject& o) {
    Camera* camera = o.GetComponent<Camera>();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
  };
  GameObject* found = GameObject::FindFirst(
      [&](const GameObject& o) { return o.CompareTag("MainCamera") && enabledCamera(o); });
  // A null result is remembered too, so a scene without a main camera is not searched again until
  // ForgetMain.
  main_ = found ? enabledCamera(*found) : nullptr;
  mainKnown_ = true;
  return main_;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 viewport{screen.x / Screen::width(), screen.y / Screen::height(), screen.z};
  return ViewportToWorldPoint(viewport);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector3 eye = transform().position();
  float halfHeight = orthographicSize;
  float halfWidth = orthographicSize * aspect();
  // Maps 0..1 to -1..1 around the eye. At size 5 on 1080 x 1920, halfWidth is 5 * 0.5625 = 2.8125,
  // so v.x = 1 lands 2.8125 right of the eye.
  return {eye.x + (v.x * 2 - 1) * halfWidth, eye.y + (v.y * 2 - 1) * halfHeight, eye.z + v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 eye = transform().position();
  float halfHeight = orthographicSize;
  float halfWidth = orthographicSize * aspect();
  // The inverse of ViewportToWorldPoint; orthographicSize must not be 0.
  float vx = ((world.x - eye.x) / halfWidth + 1) * 0.5f;
  float vy = ((world.y - eye.y) / halfHeight + 1) * 0.5f;
  return {vx * Screen::width(), vy * Screen::height(), world.z - eye.z};
}

TF_REGISTER(Camera) {
  type.Base<Behaviour>()
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth);
}

}  // namespace tf
