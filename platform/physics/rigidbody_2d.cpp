/*
 * Keeps a Box2D body and its object's transform in step, in both directions. Before a step, Sync
 * applies settings that differ from the applied_ snapshot and takes a pose that code has changed;
 * after it, WriteBack stores the simulated pose and records the transform version, so that its own
 * write is not mistaken for a move by code. Enabling creates or revives the body, disabling keeps
 * it with its velocities, and destroying hands its colliders on. The raw body pointer counts as
 * valid just for the engine run whose generation it carries, so outside the step methods it is
 * reached through body().
 */
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace tf {
namespace {

using physics::World;

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Box2D takes angles in radians, while eulerAngles gives degrees.
float ZAngleRadians(const Transform& t) { return t.eulerAngles().z * Deg2Rad; }

// A root has depth 0 and its child 1; the world sorts write-back by this number.
int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// NaN fails the first comparison, and infinity the second test.
bool ValidMass(float m) { return m > 0 && std::isfinite(m); }

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // The owner is being torn down; its colliders may already be gone, so only forget them.
  for (Collider2D* c : attached_) {
    // The fixtures are not destroyed one by one here: DestroyBody below frees them with the body.
    // Clearing the pointers keeps a surviving collider from reaching freed memory.
    c->fixtures_.clear();
    c->body_ = nullptr;
    c->b2body_ = nullptr;
    c->bodyTransform_ = nullptr;
  }
  attached_.clear();
  // After a restart the current world never listed this body, so there is nothing to remove.
  if (registered_ && generation_ == World::Generation()) World::RemoveBody(*this);
  // Box2D does not allow a body to be destroyed while it is stepping.
  if (body() && !World::InStep()) World::Get()->DestroyBody(body_);
  body_ = nullptr;
}

void Rigidbody2D::Awake() {
  if (!ValidMass(mass)) {
    Debug::LogError(name() + ": Rigidbody2D mass must be positive (got " + std::to_string(mass) + ")");
    // An inert component gets no body, because OnEnable returns early.
    inert_ = true;
  }
}

void Rigidbody2D::OnEnable() {
  if (inert_ || !World::Get()) return;
  if (!body()) {
    Create();
  } else {
    body_->SetEnabled(true);
    simulated_ = true;
    // The transform may have moved while the body was disabled, so its pose wins over the one the
    // body kept.
    ReadTransform();
  }
  World::DeliverPending();
}

// Disabling a Box2D body ends its contacts but keeps its velocities. The resulting exit callbacks
// are delivered before this returns, unless a step or another delivery is running.
void Rigidbody2D::OnDisable() {
  if (body()) body_->SetEnabled(false);
  simulated_ = false;
  World::DeliverPending();
}

void Rigidbody2D::OnDestroy() {
  Release();
  World::DeliverPending();
}

// A pointer left from an earlier run dangles, so it is filtered by generation and never
// dereferenced.
b2Body* Rigidbody2D::body() const {
  return body_ && generation_ == World::Generation() && World::Get() ? body_ : nullptr;
}

bool Rigidbody2D::IsSimulated() const { return body() && body_->IsEnabled(); }

void Rigidbody2D::Create() {
  const Transform& t = transform();
  Vector3 p = t.position();
  b2BodyDef def;
  def.type = ToB2(bodyType);
  def.position.Set(p.x, p.y);
  def.angle = ZAngleRadians(t);
  def.gravityScale = gravityScale;
  def.linearDamping = drag;
  def.angularDamping = angularDrag;
  def.fixedRotation = HasFlag(constraints, RigidbodyConstraints2D::FreezeRotation);
  def.bullet = isBullet;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = World::Get()->CreateBody(&def);
  simulated_ = true;
  transform_ = &gameObject().transform();
  generation_ = World::Generation();
  serial_ = World::NextSerial();
  // Copies just the Rigidbody2DDef part, as the baseline that later changes are compared with.
  applied_ = *this;
  // Without this the first step would see an unknown version and treat the starting pose as a
  // teleport.
  syncedVersion_ = World::ChainVersion(t, nullptr);
  depth_ = DepthOf(t);
  RememberFrozenPosition();
  World::AddBody(*this);
  registered_ = true;
  // Colliders that came alive before this body (earlier on the object, or below it) sit on the
  // ground or a parent's body until now.
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
    if (c->IsEnabledInWorld() && c->body_ != this && c->FindBody() == this) c->Reattach();
  // Comes after the colliders are reattached, because Box2D works out mass data from the fixtures
  // on the body.
  ApplyMass();
}

// Leaves registered_ false and body_ null, so the destructor that follows OnDestroy finds nothing
// more to remove or destroy.
void Rigidbody2D::Release() {
  if (registered_) World::RemoveBody(*this);
  registered_ = false;
  simulated_ = false;
  if (!body()) {
    body_ = nullptr;
    return;
  }
  // Detach erases from attached_, so both loops walk a copy.
  std::vector<Collider2D*> moved = attached_;
  for (Collider2D* c : moved) c->DestroyFixtures();
  World::Get()->DestroyBody(body_);
  // Must be null before the colliders create new fixtures, so that body() no longer offers the
  // destroyed body.
  body_ = nullptr;
  // Colliders that stay in the world join the next body up, or the ground.
  for (Collider2D* c : moved)
    if (c->IsEnabledInWorld() && !c->inert_) c->CreateFixtures();
}

// A repeated attach is ignored, so Release handles each collider once.
void Rigidbody2D::Attach(Collider2D& collider) {
  if (std::find(attached_.begin(), attached_.end(), &collider) == attached_.end()) attached_.push_back(&collider);
}

void Rigidbody2D::Detach(Collider2D& collider) {
  attached_.erase(std::remove(attached_.begin(), attached_.end(), &collider), attached_.end());
}

// Lets Box2D derive mass, centre and inertia from the fixtures, then scales mass and inertia to
// the chosen total and leaves the centre alone. If the fixtures give mass 4 and inertia 2 and
// `mass` is 1, the scale is 0.25 and the inertia becomes 0.5. A fixture mass of zero gives scale
// 0, hence no inertia.
void Rigidbody2D::ApplyMass() {
  World::MassesChanged();
  if (!body() || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  if (useAutoMass) return;
  b2MassData md;
  body_->GetMassData(&md);
  float scale = md.mass > 0 ? mass / md.mass : 0;
  md.I *= scale;
  md.mass = mass;
  body_->SetMassData(&md);
}

// Needs a live body. Compares each field with applied_ and passes on just the differences, so
// setters and direct field writes share one path.
void Rigidbody2D::ApplyDefinition() {
  if (!ValidMass(mass)) {
    Debug::LogError(name() + ": Rigidbody2D mass must be positive (got " + std::to_string(mass) + ")");
    // Falls back to the last accepted mass, so the error is logged once rather than at each step.
    mass = applied_.mass;
  }
  if (bodyType != applied_.bodyType) {
    body_->SetType(ToB2(bodyType));
    body_->SetAwake(true);
    World::MassesChanged();
  }
  if (gravityScale != applied_.gravityScale) body_->SetGravityScale(gravityScale);
  if (drag != applied_.drag) body_->SetLinearDamping(drag);
  if (angularDrag != applied_.angularDrag) body_->SetAngularDamping(angularDrag);
  if (isBullet != applied_.isBullet) body_->SetBullet(isBullet);
  if (constraints != applied_.constraints) {
    body_->SetFixedRotation(HasFlag(constraints, RigidbodyConstraints2D::FreezeRotation));
    // A newly frozen axis holds the body where it is now, not where it was created.
    RememberFrozenPosition();
  }
  // Type and constraints count too, because SetType and SetFixedRotation make Box2D recompute the
  // mass from the fixtures, which would discard `mass`. This has to be worked out before applied_
  // is overwritten.
  bool massChanged = mass != applied_.mass || useAutoMass != applied_.useAutoMass || bodyType != applied_.bodyType ||
                     constraints != applied_.constraints;
  applied_ = *this;
  if (massChanged) ApplyMass();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType = type;
  // Without a body the value just stays in the field, and Create reads it later.
  if (body()) ApplyDefinition();
  World::DeliverPending();
}

void Rigidbody2D::SetMass(float kilograms) {
  if (!ValidMass(kilograms)) {
    Debug::LogError(name() + ": Rigidbody2D mass must be positive (got " + std::to_string(kilograms) + ")");
    return;
  }
  mass = kilograms;
  if (body()) ApplyDefinition();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  if (body()) ApplyDefinition();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D value) {
  constraints = value;
  if (body()) ApplyDefinition();
}

// Needs a live body. Makes the transform's pose the body's pose and resets what was remembered
// about the old one.
void Rigidbody2D::ReadTransform() {
  const Transform& t = transform();
  Vector3 p = t.position();
  body_->SetTransform({p.x, p.y}, ZAngleRadians(t));
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
  // A teleport also moves the point that frozen axes are held to.
  RememberFrozenPosition();
  syncedVersion_ = World::ChainVersion(t, nullptr);
  ++teleports_;
  World::NoteTeleport();
  // NaN equals nothing, so the next WriteBack cannot skip its write.
  writtenAngle_ = std::numeric_limits<float>::quiet_NaN();
  // Reparenting changes the chain version as well and so leads here, which is why depth is checked
  // again.
  int depth = DepthOf(t);
  if (depth != depth_) {
    depth_ = depth;
    World::MarkBodiesUnsorted();
  }
}

void Rigidbody2D::RememberFrozenPosition() {
  if (!body_) return;
  b2Vec2 p = body_->GetPosition();
  frozenPosition_ = {p.x, p.y};
}

// The world lists only bodies of its own run, so these need no generation check.
void Rigidbody2D::Sync() {
  // Settings go before the pose: if both changed, the frozen position ends up taken from the new
  // pose, and the type test below sees the new type.
  if (!(static_cast<const Rigidbody2DDef&>(*this) == applied_)) ApplyDefinition();
  if (World::ChainVersion(*transform_, nullptr) != syncedVersion_) ReadTransform();
  if (constraints != RigidbodyConstraints2D::None && body_->GetType() == b2_dynamicBody) {
    b2Vec2 v = body_->GetLinearVelocity();
    // Stops motion along a frozen axis before the step; contacts can still push the body during
    // it, which WriteBack undoes.
    if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    body_->SetLinearVelocity(v);
  }
}

// Returning false leaves movePending_ set and the saved velocity intact, so the move can be ended
// after a later step.
bool Rigidbody2D::EndMove() {
  if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return false;
  body_->SetLinearVelocity({velocityBeforeMove_.x, velocityBeforeMove_.y});
  movePending_ = false;
  return true;
}

void Rigidbody2D::WriteBack() {
  b2Vec2 p = body_->GetPosition();
  if (body_->GetType() == b2_dynamicBody &&
      (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX) ||
       HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY))) {
    b2Vec2 v = body_->GetLinearVelocity();
    // With a frozen x of 2, a body pushed to 2.1 is put back at 2 and loses its x velocity.
    if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX)) p.x = frozenPosition_.x, v.x = 0;
    if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY)) p.y = frozenPosition_.y, v.y = 0;
    body_->SetTransform(p, body_->GetAngle());
    body_->SetLinearVelocity(v);
  }
  Transform& t = *transform_;
  float angle = body_->GetAngle();
  // Awake but still, and nothing moved the transform or its parents since the last write-back:
  // the transform holds this pose already.
  if (p.x == writtenPosition_.x && p.y == writtenPosition_.y && angle == writtenAngle_ &&
      World::ChainVersion(t, nullptr) == syncedVersion_)
    return;
  // A root's world pose is its local one: read it without bringing the kept world pose up to date.
  bool root = !t.parent();
  Quaternion current = root ? t.localRotation() : t.rotation();
  Quaternion q;
  // With no x or y part the rotation is purely about z, so the quaternion comes straight from the
  // half angle: 90 degrees gives z and w of about 0.707. Otherwise the x and y tilt is kept
  // through Euler angles.
  if (current.x == 0 && current.y == 0) {
    q = {0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f)};
  } else {
    Vector3 e = current.EulerAngles();
    q = Quaternion::Euler(e.x, e.y, angle * Rad2Deg);
  }
  // Box2D has no depth axis, so z is carried over from the transform.
  t.SetPositionAndRotation({p.x, p.y, root ? t.localPosition().z : t.position().z}, q);
  writtenPosition_ = {p.x, p.y};
  writtenAngle_ = angle;
  // Read after the write, which itself changes the version; an older value would make the next
  // step treat this pose as a teleport. A parent written later would change it too, hence the
  // sorting by depth.
  syncedVersion_ = World::ChainVersion(t, nullptr);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body()) return {};
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 value) {
  if (body()) body_->SetLinearVelocity({value.x, value.y});
}

float Rigidbody2D::angularVelocity() const { return body() ? body_->GetAngularVelocity() * Rad2Deg : 0; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (body()) body_->SetAngularVelocity(degreesPerSecond * Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  if (!body()) return Vector2(transform().position());
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body() ? body_->GetAngle() * Rad2Deg : transform().eulerAngles().z; }

void Rigidbody2D::SetPosition(Vector2 value) {
  Transform& t = transform();
  t.SetPosition({value.x, value.y, t.position().z});
  // Done at once, so position() returns the new place without waiting for a step.
  if (body()) ReadTransform();
}

void Rigidbody2D::MovePosition(Vector2 target) {
  if (!body()) return;
  // A second call before the step must not save the temporary velocity set by the first.
  if (!movePending_) {
    b2Vec2 v = body_->GetLinearVelocity();
    velocityBeforeMove_ = {v.x, v.y};
  }
  Vector2 from = position();
  // Going from x 1 to 1.5 with a fixed step of 0.02 s needs 25 units per second.
  Vector2 v = (target - from) / Time::fixedDeltaTime();
  body_->SetLinearVelocity({v.x, v.y});
  // Box2D does not move sleeping bodies.
  body_->SetAwake(true);
  if (!movePending_) World::AddMove(*this);
  movePending_ = true;
}

// An impulse changes velocity at once, so 4 N·s on 2 kg adds 2 units per second; a force acts over
// the next step. Either one wakes the body, and Box2D ignores both unless the body is dynamic.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!IsSimulated()) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!IsSimulated()) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
  else
    body_->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!IsSimulated()) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return body() && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body()) body_->SetAwake(true);
}

TF_REGISTER_ENUM(RigidbodyType2D, {"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic},
                 {"Static", RigidbodyType2D::Static});
TF_REGISTER_ENUM(RigidbodyConstraints2D, {"None", RigidbodyConstraints2D::None},
                 {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
                 {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
                 {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
                 {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
                 {"FreezeAll", RigidbodyConstraints2D::FreezeAll});

// Writes through these member pointers bypass the setters; the comparison with applied_ before the
// next step picks them up.
TF_REGISTER(Rigidbody2D) {
  type.Base<Component>()
      .Field<RigidbodyType2D>("bodyType", &Rigidbody2D::bodyType)
      .Field<float>("mass", &Rigidbody2D::mass)
      .Field<bool>("useAutoMass", &Rigidbody2D::useAutoMass)
      .Field<float>("gravityScale", &Rigidbody2D::gravityScale)
      .Field<float>("drag", &Rigidbody2D::drag)
      .Field<float>("angularDrag", &Rigidbody2D::angularDrag)
      .Field<RigidbodyConstraints2D>("constraints", &Rigidbody2D::constraints)
      .Field<bool>("isBullet", &Rigidbody2D::isBullet);
}

}  // namespace tf
