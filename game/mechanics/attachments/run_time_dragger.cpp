/*
 * Looks for an ObjDragger before adding one, so repeated calls on an object return the same
 * dragger with its settings kept.
 */
#include "game/mechanics/attachments/run_time_dragger.h"

#include "game/mechanics/drag/obj_dragger.h"
#include "platform/engine/game_object.h"

namespace Mechanics {

ObjDragger& EnsureDragger(tf::GameObject& object) {
  if (auto* existing = object.GetComponent<ObjDragger>()) return *existing;
  return *object.AddComponent<ObjDragger>();
}

}  // namespace Mechanics
