#include "game/mechanics/goal_zones/goal_sink.h"

#include <algorithm>

#include "game/mechanics/drag/obj_dragger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(GoalSink) {
  type.Base<tf::Behaviour>()
      .Field<std::vector<tf::Vector2>>("slots", &GoalSink::slots)
      .Field("scale", &GoalSink::scale)
      .Field("seconds", &GoalSink::seconds)
      .Field("settleSpeed", &GoalSink::settleSpeed);
}

void GoalSink::Take(tf::GameObject& goal, tf::GameObject& item) {
  if (auto* sink = goal.GetComponent<GoalSink>(); sink && sink->isActiveAndEnabled() && !sink->Holds(item))
    sink->Add(item);
}

bool GoalSink::Holds(const tf::GameObject& item) const {
  return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.item.get() == &item; });
}

void GoalSink::Add(tf::GameObject& item) {
  Held held{&item, item.transform().localScale(), {}, FreeSlot(), {}, item.GetComponent<ObjDragger>(),
            item.GetComponent<tf::Rigidbody2D>()};
  // Turned into triggers rather than disabled: the item keeps overlapping this goal (no exit
  // is reported, so it stays counted) and can still be pressed and pulled out again.
  for (tf::Collider2D* collider : item.GetComponents<tf::Collider2D>()) {
    if (collider->isTrigger) continue;
    collider->SetIsTrigger(true);
    held.madeTriggers.emplace_back(collider);
  }
  held.resize = tf::Tweens::Scale(item.transform(), held.arrivalScale * scale, seconds);
  held_.push_back(std::move(held));
}

void GoalSink::Release(Held& held) {
  held.resize.Kill();
  tf::GameObject* item = held.item.get();
  if (!item) return;
  for (const tf::Ref<tf::Collider2D>& collider : held.madeTriggers)
    if (collider) collider->SetIsTrigger(false);
  tf::Tweens::Scale(item->transform(), held.arrivalScale, seconds);
}

void GoalSink::OnTriggerExit2D(tf::Collider2D& other) {
  auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.item.get() == &other.gameObject(); });
  if (it == held_.end()) return;
  Release(*it);
  held_.erase(it);
}

namespace {

// Changes whenever `t` or any of its parents moves or is reparented: versions come from one
// counter shared by all transforms, so the newest along a chain only ever grows.
std::uint64_t ChainVersion(const tf::Transform& t) {
  std::uint64_t newest = 0;
  for (const tf::Transform* p = &t; p; p = p->parent()) newest = std::max(newest, p->version());
  return newest;
}

}  // namespace

void GoalSink::Update() {
  if (!held_.empty()) Settle();  // most of a level, nothing has been taken in yet: one test
}

void GoalSink::Settle() {
  std::erase_if(held_, [](const Held& h) { return !h.item; });
  const std::uint64_t goalVersion = ChainVersion(transform());
  for (Held& held : held_) {
    tf::GameObject& item = *held.item;
    // The finger wins: an item is only put in its place once it has been let go.
    if (held.dragger && held.dragger->Dragg) continue;
    // An item that rests in its slot stays there until it or the goal moves.
    const std::uint64_t poses = std::max(ChainVersion(item.transform()), goalVersion);
    if (poses == held.restingAt) continue;
    const tf::Vector3 from = item.transform().position();
    tf::Vector3 to = SlotPosition(held.slot);
    to.z = from.z;
    if (from == to) {
      held.restingAt = poses;
      continue;
    }
    if (held.body) held.body->SetVelocity({0, 0});
    item.transform().SetPosition(tf::Vector3::MoveTowards(from, to, settleSpeed * tf::Time::deltaTime()));
  }
}

int GoalSink::FreeSlot() const {
  for (int i = 0; i < static_cast<int>(slots.size()); ++i)
    if (std::none_of(held_.begin(), held_.end(), [&](const Held& h) { return h.slot == i; })) return i;
  return -1;
}

tf::Vector3 GoalSink::SlotPosition(int slot) const {
  const tf::Vector2 local = slot >= 0 ? slots[slot] : tf::Vector2{0, 0};
  return transform().TransformPoint({local.x, local.y, 0});
}
