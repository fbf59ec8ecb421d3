/*
 * Mirrors a component's joint settings into a Box2D joint and carries the reaction back. Enabling
 * registers the component with the world and tries to create the joint; if a body is not ready,
 * SyncBeforeStep tries again before the next step. Once the joint exists, that same call compares
 * the public fields with the applied copies and either updates the joint in place or rebuilds it.
 * After the step, CheckBreak compares the reaction with the thresholds. The stored world
 * generation tells whether the joint pointer still belongs to the running world.
 */
#include "platform/physics/joint_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace tf {
namespace {

using physics::World;

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }

}  // namespace

Joint2D::~Joint2D() {
  // Shutdown empties the world's joint list and moves the generation on, so an entry from an
  // earlier run needs no removal.
  if (registered_ && generation_ == World::Generation()) World::RemoveJoint(*this);
  if (!World::InStep()) DestroyJoint();
}

void Joint2D::Awake() {
  if (!gameObject().GetComponent<Rigidbody2D>()) {
    Debug::LogError(name() + ": " + std::string(TypeName()) + " needs a Rigidbody2D on its object");
    // Nothing clears this flag, so adding a body later does not revive the joint.
    inert_ = true;
  }
}

void Joint2D::OnEnable() {
  if (inert_ || broken_ || !World::Get()) return;
  if (!registered_) {
    World::AddJoint(*this);
    registered_ = true;
    generation_ = World::Generation();
  }
  // The serial is taken once and survives disabling and enabling again.
  if (serial_ == 0) serial_ = World::NextSerial();
  TryCreate();
}

void Joint2D::OnDisable() {
  if (registered_) World::RemoveJoint(*this);
  registered_ = false;
  DestroyJoint();
  // DestroyJoint may still read a last reaction, so the reset has to follow it or the old force
  // would come back.
  reactionForce_ = {};
  reactionTorque_ = 0;
  readStep_ = World::StepCount();
}

void Joint2D::OnDestroy() { OnDisable(); }

Rigidbody2D* Joint2D::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody2D>(); }

bool Joint2D::TryCreate() {
  if (joint_) return true;
  if (inert_ || broken_ || !World::Get()) return false;
  Rigidbody2D* own = attachedRigidbody();
  // Failing here is not an error: the joint stays registered and SyncBeforeStep retries.
  if (!own || !own->body() || !own->IsEnabledInWorld()) return false;
  Rigidbody2D* other = connectedBody.get();
  if (other && (!other->body() || !other->IsEnabledInWorld())) return false;
  b2Body* a = own->body();
  b2Body* b = other ? other->body() : World::Ground();
  // Box2D does not allow a joint from a body to itself.
  if (a == b) {
    Debug::LogError(name() + ": " + std::string(TypeName()) + " is connected to its own body");
    inert_ = true;
    return false;
  }
  // Goes through world space. With unrotated bodies at (2, 0) and (5, 0), anchor (1, 0) is world
  // point (3, 0) and connectedAnchor becomes (-2, 0). The ground body sits unrotated at the
  // origin, so there the result is the world point itself.
  if (autoConfigureConnectedAnchor) {
    b2Vec2 w = a->GetWorldPoint(B2(anchor));
    b2Vec2 local = b->GetLocalPoint(w);
    connectedAnchor = {local.x, local.y};
  }
  // A new joint has no reaction until it has been stepped: until then the last one read stands.
  readStep_ = World::StepCount();
  joint_ = CreateJoint(a, b);
  // Lets the world's destruction listener find this component and call Lost when Box2D removes the
  // joint along with a body.
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  generation_ = World::Generation();
  appliedConnected_ = other;
  appliedAnchor_ = anchor;
  appliedConnectedAnchor_ = connectedAnchor;
  appliedCollision_ = enableCollision;
  return true;
}

void Joint2D::DestroyJoint() {
  // A joint of an earlier world was freed with that world, so its pointer is only dropped.
  // Otherwise the reaction is read first, while the joint still exists.
  if (joint_ && generation_ == World::Generation() && World::Get()) {
    RefreshReaction();
    joint_->GetUserData().pointer = 0;
    World::Get()->DestroyJoint(joint_);
  }
  joint_ = nullptr;
}

void Joint2D::Rebuild() {
  DestroyJoint();
  // If creation fails now, the joint stays absent until a later sync succeeds.
  TryCreate();
}

void Joint2D::Lost() {
  // Box2D still holds the joint while it says goodbye.
  RefreshReaction();
  joint_ = nullptr;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody = body;
  if (IsEnabledInWorld() && !inert_ && !broken_) Rebuild();
}

void Joint2D::SyncBeforeStep() {
  if (inert_ || broken_) return;
  if (!joint_) {
    TryCreate();
    return;
  }
  // With automatic anchors connectedAnchor is an output, so editing it by hand does not cause a
  // rebuild.
  bool relinked = connectedBody.get() != appliedConnected_ || anchor != appliedAnchor_ ||
                  (!autoConfigureConnectedAnchor && connectedAnchor != appliedConnectedAnchor_) ||
                  enableCollision != appliedCollision_;
  // ApplyChanges runs only when the link itself is unchanged; its false result also leads to a
  // rebuild.
  if (relinked || !ApplyChanges()) Rebuild();
}

void Joint2D::RefreshReaction() const {
  // Box2D keeps a joint's impulses from its last step until the next one, and the joint's own
  // settings change only just before a step, so reading them late gives what the step left.
  if (joint_ && readStep_ != World::StepCount() && generation_ == World::Generation()) ReadReaction();
}

void Joint2D::ReadReaction() const {
  readStep_ = World::StepCount();
  float invDt = World::LastInvDt();
  // Box2D stores impulses, and the inverse step time turns them into forces: 0.2 N·s over a 0.02 s
  // step is 0.2 * 50 = 10 N.
  b2Vec2 f = joint_->GetReactionForce(invDt);
  reactionForce_ = {f.x, f.y};
  reactionTorque_ = joint_->GetReactionTorque(invDt);
}

// The world asks only joints of its own run, right after their step.
bool Joint2D::CheckBreak() {
  if (!joint_) return false;
  ReadReaction();
  // A reaction equal to the threshold holds, and an infinite threshold is not exceeded by a finite
  // reaction.
  if (reactionForce_.Magnitude() > breakForce || std::fabs(reactionTorque_) > breakTorque) {
    // Keeps OnEnable and SyncBeforeStep from creating the joint again before the component is
    // destroyed. The reaction just read stays available to the break callbacks.
    broken_ = true;
    DestroyJoint();
    return true;
  }
  return false;
}

// --- Hinge -----------------------------------------------------------------------------------

b2Joint* HingeJoint2D::CreateJoint(b2Body* own, b2Body* other) {
  b2RevoluteJointDef def;
  def.bodyA = own;
  def.bodyB = other;
  def.localAnchorA = B2(anchor);
  def.localAnchorB = B2(connectedAnchor);
  // Makes the present pose angle zero. With own at 30 and other at 50 degrees the reference is 20;
  // if own then turns to 40, Box2D measures 50 - 40 - 20 = -10 and jointAngle gives 10. A rebuild
  // starts again from zero.
  def.referenceAngle = other->GetAngle() - own->GetAngle();
  def.collideConnected = enableCollision;
  auto* joint = static_cast<b2RevoluteJoint*>(World::Get()->CreateJoint(&def));
  ApplyLimitsAndMotorOn(joint);
  return joint;
}

void HingeJoint2D::ApplyLimitsAndMotorOn(b2RevoluteJoint* joint) {
  // Box2D measures the connected body against the own body; this joint measures the reverse.
  float lo = -std::max(limits.min, limits.max) * Deg2Rad;
  // Negating swaps the ends: limits 0 to 90 become -90 to 0. Taking max and min first also accepts
  // limits given in reverse, as Box2D needs the lower one first.
  float hi = -std::min(limits.min, limits.max) * Deg2Rad;
  joint->SetLimits(lo, hi);
  joint->EnableLimit(useLimits);
  joint->SetMotorSpeed(-motor.motorSpeed * Deg2Rad);
  joint->SetMaxMotorTorque(motor.maxMotorTorque);
  joint->EnableMotor(useMotor);
  // Copies just the HingeJoint2DDef part, which ApplyChanges compares against.
  applied_ = *this;
}

bool HingeJoint2D::ApplyChanges() {
  if (static_cast<const HingeJoint2DDef&>(*this) == applied_) return true;
  ApplyLimitsAndMotorOn(static_cast<b2RevoluteJoint*>(joint()));
  return true;
}

float HingeJoint2D::jointAngle() const {
  return joint() ? -static_cast<b2RevoluteJoint*>(joint())->GetJointAngle() * Rad2Deg : 0;
}

float HingeJoint2D::jointSpeed() const {
  return joint() ? -static_cast<b2RevoluteJoint*>(joint())->GetJointSpeed() * Rad2Deg : 0;
}

// --- Spring ----------------------------------------------------------------------------------

b2Joint* SpringJoint2D::CreateJoint(b2Body* own, b2Body* other) {
  b2Vec2 wa = own->GetWorldPoint(B2(anchor));
  b2Vec2 wb = other->GetWorldPoint(B2(connectedAnchor));
  // Measured before ApplySpringOn, which uses and records distance. Anchors at (0, 0) and (3, 4)
  // give 5.
  if (autoConfigureDistance) distance = (wb - wa).Length();
  b2DistanceJointDef def;
  def.bodyA = own;
  def.bodyB = other;
  def.localAnchorA = B2(anchor);
  def.localAnchorB = B2(connectedAnchor);
  def.collideConnected = enableCollision;
  auto* joint = static_cast<b2DistanceJoint*>(World::Get()->CreateJoint(&def));
  ApplySpringOn(joint);
  return joint;
}

void SpringJoint2D::ApplySpringOn(b2DistanceJoint* joint) {
  // A zero or negative distance is raised to Box2D's slop for the joint, while the field keeps its
  // value.
  float length = std::max(distance, b2_linearSlop);
  joint->SetLength(length);
  if (frequency > 0) {
    // A spring in both directions: no rigid limits short of absurd stretches.
    float stiffness = 0, damping = 0;
    // Stiffness is m * w * w and damping 2 * m * ratio * w, with w = 2 * pi * frequency and m the
    // reduced mass. For m = 2, frequency 1 and ratio 0.5 that is about 79 and 12.6. A body without
    // mass is left out of m.
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetMinLength(0);
    joint->SetMaxLength(1e6f);
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
  } else {
    joint->SetMinLength(length);
    joint->SetMaxLength(length);
    joint->SetStiffness(0);
    joint->SetDamping(0);
  }
  applied_ = *this;
  appliedMassA_ = joint->GetBodyA()->GetMass();
  appliedMassB_ = joint->GetBodyB()->GetMass();
  massEpoch_ = World::MassEpoch();
}

bool SpringJoint2D::ApplyChanges() {
  auto* spring = static_cast<b2DistanceJoint*>(joint());
  bool massesChanged = false;
  if (massEpoch_ != World::MassEpoch()) {
    massEpoch_ = World::MassEpoch();
    // The epoch covers the whole world, so a change may concern other bodies; only a difference in
    // these two masses matters.
    massesChanged = spring->GetBodyA()->GetMass() != appliedMassA_ || spring->GetBodyB()->GetMass() != appliedMassB_;
  }
  if (static_cast<const SpringJoint2DDef&>(*this) == applied_ && !massesChanged) return true;
  // Distance is measured in CreateJoint, so switching the automatic mode needs a rebuild. Editing
  // distance alone is applied in place, even in automatic mode, and lasts until the next creation.
  if (autoConfigureDistance != applied_.autoConfigureDistance) return false;
  ApplySpringOn(spring);
  // A body resting under the old pull would sleep through the new one.
  spring->GetBodyA()->SetAwake(true);
  spring->GetBodyB()->SetAwake(true);
  return true;
}

// --- Registration ----------------------------------------------------------------------------

template <>
struct FieldCodec<JointAngleLimits2D> {
  static bool Read(const nlohmann::json& j, JointAngleLimits2D& v, ReadContext& ctx) {
    // Both keys are required, and presence is checked before indexing because a const json object
    // must not be indexed with a missing key. Reversed limits pass, since they are ordered when
    // applied.
    if (!j.is_object() || !j.contains("min") || !j.contains("max") || !j["min"].is_number() || !j["max"].is_number())
      return ctx.Fail("expected {\"min\": degrees, \"max\": degrees}");
    v = {j["min"].get<float>(), j["max"].get<float>()};
    return true;
  }
  static void Write(const JointAngleLimits2D& v, nlohmann::json& j) { j = {{"min", v.min}, {"max", v.max}}; }
  static void Copy(const JointAngleLimits2D& from, JointAngleLimits2D& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<JointMotor2D> {
  static bool Read(const nlohmann::json& j, JointMotor2D& v, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected {\"motorSpeed\": degrees per second, \"maxMotorTorque\": N·m}");
    // Starts from defaults, so {"motorSpeed": 90} gives a torque of 10000 rather than keeping the
    // old one. An unknown key fails, and v is written only after the whole object has been read.
    JointMotor2D out;
    for (auto& [key, value] : j.items()) {
      float* target = key == "motorSpeed" ? &out.motorSpeed : key == "maxMotorTorque" ? &out.maxMotorTorque : nullptr;
      if (!target || !value.is_number()) return ctx.Fail("expected {\"motorSpeed\": number, \"maxMotorTorque\": number}");
      *target = value.get<float>();
    }
    v = out;
    return true;
  }
  static void Write(const JointMotor2D& v, nlohmann::json& j) {
    j = {{"motorSpeed", v.motorSpeed}, {"maxMotorTorque", v.maxMotorTorque}};
  }
  static void Copy(const JointMotor2D& from, JointMotor2D& to, CloneContext&) { to = from; }
};

TF_REGISTER(Joint2D) {
  type.Base<Behaviour>()
      .Field<Ref<Rigidbody2D>>("connectedBody", &Joint2D::connectedBody)
      .Field<Vector2>("anchor", &Joint2D::anchor)
      .Field<Vector2>("connectedAnchor", &Joint2D::connectedAnchor)
      .Field<bool>("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor)
      .Field<bool>("enableCollision", &Joint2D::enableCollision)
      .Field<float>("breakForce", &Joint2D::breakForce)
      .Field<float>("breakTorque", &Joint2D::breakTorque);
}
TF_REGISTER(HingeJoint2D) {
  type.Base<Joint2D>()
      .Field<bool>("useLimits", &HingeJoint2D::useLimits)
      .Field<JointAngleLimits2D>("limits", &HingeJoint2D::limits)
      .Field<bool>("useMotor", &HingeJoint2D::useMotor)
      .Field<JointMotor2D>("motor", &HingeJoint2D::motor);
}
TF_REGISTER(SpringJoint2D) {
  type.Base<Joint2D>()
      .Field<float>("distance", &SpringJoint2D::distance)
      .Field<bool>("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance)
      .Field<float>("frequency", &SpringJoint2D::frequency)
      .Field<float>("dampingRatio", &SpringJoint2D::dampingRatio);
}

}  // namespace tf
