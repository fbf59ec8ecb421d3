#pragma once
// Making an object draggable while the level runs: several mechanics hand out draggables
// after an event (an egg that cracks, hairs freed from a pill, bones left by a knife).

class ObjDragger;

namespace tf {
class GameObject;
}

namespace Mechanics {

/// The object's ObjDragger, added when it has none, so that an event that repeats never stacks
/// a second one on the same object; the object needs a Rigidbody2D to be dragged. Main thread.
ObjDragger& EnsureDragger(tf::GameObject& object);

}  // namespace Mechanics
