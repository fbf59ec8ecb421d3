#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace tf::physics {
namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Box2D reports contacts from inside its step; these only record them for later delivery.
class Listener final : public b2ContactListener, public b2DestructionListener {
 public:
  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }
  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->Lost();
  }
  void SayGoodbye(b2Fixture*) override {}

 private:
  static void Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    bool swapped = b->serial() < a->serial();
    if (swapped) std::swap(a, b);
    bool trigger = fa->IsSensor() || fb->IsSensor();
    ContactEvent e;
    e.kind = trigger ? (begin ? EventKind::TriggerEnter : EventKind::TriggerExit)
                     : (begin ? EventKind::CollisionEnter : EventKind::CollisionExit);
    e.a = a;
    e.b = b;
    b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
    e.relativeVelocity = swapped ? Vector2{va.x - vb.x, va.y - vb.y} : Vector2{vb.x - va.x, vb.y - va.y};
    if (!trigger && begin) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.pointCount = std::min(contact->GetManifold()->pointCount, static_cast<int32>(e.points.size()));
      for (int i = 0; i < e.pointCount; ++i) e.points[i] = {wm.points[i].x, wm.points[i].y};
      e.normal = swapped ? Vector2{-wm.normal.x, -wm.normal.y} : Vector2{wm.normal.x, wm.normal.y};
    }
    World::Queue(std::move(e));
  }
};

struct State {
  std::unique_ptr<b2World> world;
  b2Body* ground = nullptr;
  std::uint64_t generation = 0;
  std::uint64_t serial = 0;
  bool inStep = false;
  int syncing = 0;
  int delivering = 0;
  bool bodiesDirty = false;
  // Each body with its Box2D body, so that the write-back can pass over sleeping and static
  // bodies without touching their components.
  struct BodySlot {
    Rigidbody2D* rb;
    b2Body* body;
  };
  std::vector<BodySlot> bodies;
  // Bodies moved by MovePosition whose own velocity is still to be given back.
  std::vector<Rigidbody2D*> moves;
  // The teleport count when the colliders last looked at their bodies' teleports.
  std::uint64_t teleportsSeen = 0;
  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;
  // Delivered front to back; callbacks may append while it runs. Storage is kept across steps.
  std::vector<ContactEvent> pending;
  size_t nextPending = 0;
  // Scratch of the one delivery that runs at a time (deliveries do not nest), kept across steps.
  std::vector<Ref<Behaviour>> receivers;
  Collision2D collision;
  Listener listener;
  Vector2 gravity{0, -9.81f};
} state;

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

template <class Call>
void Guarded(Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

// The behaviours of an object whose type overrides `callback`: the others would hear nothing,
// so they are passed over without a call or a handle.
void AddReceiversOf(GameObject& o, std::uint16_t callback, std::vector<Ref<Behaviour>>& out) {
  for (const auto& comp : o.components())
    if (comp->Receives(callback)) out.emplace_back(static_cast<Behaviour*>(comp.get()));
}

// The behaviours that hear about a collider: those on its object, then on its body's object.
const std::vector<Ref<Behaviour>>& ReceiversOf(Collider2D& c, std::uint16_t callback) {
  state.receivers.clear();
  AddReceiversOf(c.gameObject(), callback, state.receivers);
  if (Rigidbody2D* body = c.attachedRigidbody(); body && &body->gameObject() != &c.gameObject())
    AddReceiversOf(body->gameObject(), callback, state.receivers);
  return state.receivers;
}

std::uint16_t CallbackOf(EventKind kind) {
  switch (kind) {
    case EventKind::TriggerEnter: return Component::kTriggerEnterCallback;
    case EventKind::TriggerExit: return Component::kTriggerExitCallback;
    case EventKind::CollisionEnter: return Component::kCollisionEnterCallback;
    case EventKind::CollisionExit: return Component::kCollisionExitCallback;
    case EventKind::JointBreak: return Component::kJointBreakCallback;
  }
  return 0;
}

const Collision2D& CollisionFor(const ContactEvent& e, Collider2D& self, Collider2D& other, bool selfIsA) {
  Collision2D& c = state.collision;
  c.collider = &other;
  c.otherCollider = &self;
  c.rigidbody = other.attachedRigidbody();
  c.otherRigidbody = self.attachedRigidbody();
  // e.normal points from a toward b; the receiver wants it from the other side toward itself.
  Vector2 n = selfIsA ? -e.normal : e.normal;
  c.contacts.clear();
  for (int i = 0; i < e.pointCount; ++i) c.contacts.push_back({e.points[i], n});
  c.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
  return c;
}

void DeliverSide(const ContactEvent& e, const Ref<Collider2D>& selfRef, const Ref<Collider2D>& otherRef,
                 bool selfIsA) {
  Collider2D* self = selfRef.get();
  if (!self || !otherRef) return;
  for (const Ref<Behaviour>& ref : ReceiversOf(*self, CallbackOf(e.kind))) {
    Behaviour* b = ref.get();
    Collider2D* other = otherRef.get();
    self = selfRef.get();
    // An object on its way out (deactivated or destroyed) hears nothing more.
    if (!b || !other || !self || !b->isActiveAndEnabled() || !b->gameObject().activeInHierarchy()) continue;
    Guarded([&] {
      switch (e.kind) {
        case EventKind::TriggerEnter: b->OnTriggerEnter2D(*other); break;
        case EventKind::TriggerExit: b->OnTriggerExit2D(*other); break;
        case EventKind::CollisionEnter: b->OnCollisionEnter2D(CollisionFor(e, *self, *other, selfIsA)); break;
        case EventKind::CollisionExit: b->OnCollisionExit2D(CollisionFor(e, *self, *other, selfIsA)); break;
        case EventKind::JointBreak: break;
      }
    });
  }
}

void Deliver(const ContactEvent& e) {
  if (e.kind == EventKind::JointBreak) {
    Joint2D* joint = e.joint.get();
    if (!joint) return;
    state.receivers.clear();
    AddReceiversOf(joint->gameObject(), Component::kJointBreakCallback, state.receivers);
    for (const Ref<Behaviour>& ref : state.receivers) {
      Behaviour* b = ref.get();
      if (b && e.joint && b->isActiveAndEnabled()) Guarded([&] { b->OnJointBreak2D(*e.joint.get()); });
    }
    if (Joint2D* j = e.joint.get()) Destroy(j);
    return;
  }
  DeliverSide(e, e.a, e.b, true);
  DeliverSide(e, e.b, e.a, false);
}

class PhysicsModule final : public EngineModule {
 public:
  PhysicsModule() : EngineModule(-100, PhasesOf<PhysicsModule>()) {}
  void Startup() override { World::Startup(); }
  void Shutdown() override { World::Shutdown(); }
  void FixedStep(float dt) override { World::Step(dt); }
};
PhysicsModule physicsModule;

}  // namespace

b2World* World::Get() { return state.world.get(); }
b2Body* World::Ground() { return state.ground; }
std::uint64_t World::Generation() { return state.world ? state.generation : 0; }
bool World::InStep() { return state.inStep; }
std::uint64_t World::NextSerial() { return ++state.serial; }

void World::AddBody(Rigidbody2D& body) {
  state.bodies.push_back({&body, body.body()});
  state.bodiesDirty = true;
}
void World::RemoveBody(Rigidbody2D& body) {
  auto it = std::find_if(state.bodies.begin(), state.bodies.end(), [&](const State::BodySlot& s) { return s.rb == &body; });
  if (it != state.bodies.end()) state.bodies.erase(it);
  Erase(state.moves, &body);
}
void World::MarkBodiesUnsorted() { state.bodiesDirty = true; }
void World::AddMove(Rigidbody2D& body) { state.moves.push_back(&body); }
void World::AddCollider(Collider2D& collider) { state.colliders.push_back(&collider); }
void World::RemoveCollider(Collider2D& collider) { Erase(state.colliders, &collider); }
void World::AddJoint(Joint2D& joint) { state.joints.push_back(&joint); }
void World::RemoveJoint(Joint2D& joint) { Erase(state.joints, &joint); }

void World::Queue(ContactEvent event) { state.pending.push_back(std::move(event)); }

void World::DeliverPending() {
  if (!state.world || state.inStep || state.syncing > 0 || state.delivering > 0) return;
  ++state.delivering;
  // Callbacks may end or begin contacts (disable, destroy, retype); their events join the queue.
  // Each event is moved out first: a callback's Queue may move the queue's storage.
  while (state.nextPending < state.pending.size()) {
    ContactEvent e = std::move(state.pending[state.nextPending++]);
    Deliver(e);
  }
  state.pending.clear();
  state.nextPending = 0;
  state.receivers.clear();
  --state.delivering;
}

void World::Step(float dt) {
  if (!state.world || dt <= 0) return;
  ++state.syncing;
  for (size_t i = 0; i < state.bodies.size(); ++i) state.bodies[i].rb->SyncBeforeStep();
  // Teleports are rare: without one since the colliders last looked, none need to ask its body.
  const bool teleported = teleports_ != state.teleportsSeen;
  state.teleportsSeen = teleports_;
  for (size_t i = 0; i < state.colliders.size(); ++i) state.colliders[i]->SyncBeforeStep(teleported);
  for (size_t i = 0; i < state.joints.size(); ++i) state.joints[i]->SyncBeforeStep();

  state.inStep = true;
  state.world->Step(dt, 8, 3);
  state.inStep = false;
  ++steps_;
  lastInvDt_ = 1.0f / dt;

  // A moved body's velocity comes back before the write-back looks at whether it is awake.
  std::erase_if(state.moves, [](Rigidbody2D* rb) { return rb->EndMove(); });
  // Parents write their poses before children, so a child's world pose lands where its own
  // body is rather than where its moved parent would carry it.
  if (state.bodiesDirty) {
    std::stable_sort(state.bodies.begin(), state.bodies.end(), [](const State::BodySlot& x, const State::BodySlot& y) {
      return x.rb->depth() < y.rb->depth();
    });
    state.bodiesDirty = false;
  }
  for (size_t i = 0; i < state.bodies.size(); ++i) {
    const b2Body& b = *state.bodies[i].body;
    if (b.IsAwake() && b.GetType() != b2_staticBody && b.IsEnabled()) state.bodies[i].rb->WriteBack();
  }
  for (size_t i = 0; i < state.joints.size(); ++i) {
    Joint2D* joint = state.joints[i];
    if (!joint->IsBreakable() || !joint->CheckBreak()) continue;
    ContactEvent e;
    e.kind = EventKind::JointBreak;
    e.joint = joint;
    Queue(std::move(e));
  }
  --state.syncing;
  DeliverPending();
}

void World::Startup() {
  state.world = std::make_unique<b2World>(b2Vec2(state.gravity.x, state.gravity.y));
  state.world->SetContactListener(&state.listener);
  state.world->SetDestructionListener(&state.listener);
  b2BodyDef def;
  def.type = b2_staticBody;
  state.ground = state.world->CreateBody(&def);
  ++state.generation;
  state.serial = 0;
  state.pending.clear();
  state.nextPending = 0;
  // Room for a busy step's events from the start, so that play does not grow it bit by bit.
  state.pending.reserve(64);
  state.moves.reserve(8);
  state.receivers.reserve(16);
  state.collision.contacts.reserve(b2_maxManifoldPoints);
}

void World::Shutdown() {
  state.pending.clear();
  state.nextPending = 0;
  state.receivers.clear();
  state.bodies.clear();
  state.moves.clear();
  state.colliders.clear();
  state.joints.clear();
  state.world.reset();
  state.ground = nullptr;
  ++state.generation;
  state.gravity = {0, -9.81f};
}

}  // namespace tf::physics

namespace tf {

Vector2 Physics2D::gravity() { return physics::state.gravity; }

void Physics2D::SetGravity(Vector2 value) {
  physics::state.gravity = value;
  if (physics::state.world) physics::state.world->SetGravity({value.x, value.y});
}

}  // namespace tf
