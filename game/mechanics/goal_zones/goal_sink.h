#pragma once
// GoalSink: a container goal that takes in what it has counted, so the next item can follow.
//
// A goal zone that counts an item hands it to the GoalSink on its own object (if there is
// one). The item shrinks to fit the goal's opening, stops colliding (its colliders turn into
// triggers, so it still presses, counts and leaves like before) and, whenever the finger is
// not holding it, glides to a resting slot inside the goal. An item that leaves the goal's
// trigger is solid and of its arrival size again. Draw the goal's front (a rim) in front of
// the item's sorting order so that what is inside is seen inside.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"

class ObjDragger;
namespace tf {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace tf

class GoalSink : public tf::Behaviour {
 public:
  /// Resting points local to the goal, filled in order; when none is given or all are taken,
  /// items rest at the goal's centre.
  std::vector<tf::Vector2> slots;
  /// An item's scale inside, as a share of its scale on arrival.
  float scale = 0.6f;
  /// Seconds the shrinking takes.
  float seconds = 0.3f;
  /// How fast a resting item glides to its slot, world units per second.
  float settleSpeed = 6.0f;

  /// Takes `item` into the GoalSink on `goal`'s object; nothing when the goal has none or the
  /// item is inside already. Main thread.
  static void Take(tf::GameObject& goal, tf::GameObject& item);
  /// Whether `item` is held by this sink now.
  bool Holds(const tf::GameObject& item) const;

  void Update() override;
  void OnTriggerExit2D(tf::Collider2D& other) override;

 private:
  struct Held {
    tf::Ref<tf::GameObject> item;
    tf::Vector3 arrivalScale;
    std::vector<tf::Ref<tf::Collider2D>> madeTriggers;  // the item's solid colliders, to restore
    int slot = -1;                                       // index into `slots`, -1 for the centre
    tf::Tween resize;
    tf::Ref<ObjDragger> dragger;  // the item's own, looked up once on arrival
    tf::Ref<tf::Rigidbody2D> body;
    /// The newest transform version of the item's and the goal's chains when the item was last
    /// found resting in its slot; 0 while it is on its way.
    std::uint64_t restingAt = 0;
  };
  /// Update's work while something is held; out of line, so that an empty sink pays one test.
  [[gnu::noinline]] void Settle();
  void Add(tf::GameObject& item);
  void Release(Held& held);
  int FreeSlot() const;
  tf::Vector3 SlotPosition(int slot) const;

  std::vector<Held> held_;
};
