/*
 * Turns collider definitions into Box2D fixtures on the nearest usable body or the shared ground,
 * and keeps them in step with transforms and edited fields. Awake validates once; OnEnable builds
 * and registers, and OnDisable undoes both. Each build maps local points into body coordinates
 * through Mapping, fills one shared shape list in the subclass's BuildShapes, and leaves a
 * snapshot of versions, scale and definition. Sync compares against that snapshot before a step,
 * and Resync picks the cheapest update: material only, shapes in place, or a full Reattach.
 * Fixture pointers count only while generation_ matches the world's.
 */
#include "platform/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_split.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/shape_list.h"

namespace tf {
namespace {

using physics::World;

// Uses %g so messages stay short: 0.5 prints as "0.5" and 2 as "2", without trailing zeros.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Box2D merges points closer than this and cannot build slivers thinner than it.
constexpr float MinExtent = 2 * b2_linearSlop;

// Adds the polygon unless Box2D could not hold it; returns it, or nullptr.
b2PolygonShape* AddPolygon(std::span<const Vector2> pts, physics::ShapeList& out) {
  // The upper limit also keeps the copy below inside the fixed array v.
  if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return nullptr;
  // The modulo closes the loop, so the edge from the last point back to the first is measured too.
  for (size_t i = 0; i < pts.size(); ++i)
    if (Vector2::Distance(pts[i], pts[(i + 1) % pts.size()]) < MinExtent) return nullptr;
  // Points on one line can pass the edge test yet enclose nothing. The absolute value accepts
  // either winding, since a mirroring scale flips it.
  if (std::fabs(PolygonArea(pts)) < MinExtent * MinExtent) return nullptr;
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < pts.size(); ++i) v[i] = {pts[i].x, pts[i].y};
  b2PolygonShape& shape = out.AddPolygon();
  shape.Set(v, static_cast<int32>(pts.size()));
  return &shape;
}

// Where colliders build their shapes: one list, reused by every build, since builds never nest.
physics::ShapeList& BuiltShapes() {
  // The contents last only until the next build, and each user clears the list before filling it.
  static physics::ShapeList shapes;
  return shapes;
}

}  // namespace

// Both accessors describe the other side of the pair and dereference collider, so it must be set
// first.
GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
Transform& Collision2D::transform() const { return collider->transform(); }

// Goes from local to world, then undoes the body's translation and rotation. With the body at (2,
// 0) turned 90 degrees, world point (2, 3) gives d = (0, 3) and the result (3, 0).
Vector2 Collider2D::Mapping::ToBody(Vector2 local) const {
  Vector3 w = transform->TransformPoint({local.x, local.y, 0});
  Vector2 d{w.x - bodyPosition.x, w.y - bodyPosition.y};
  return {bodyCos * d.x + bodySin * d.y, -bodySin * d.x + bodyCos * d.y};
}

// A radius cannot stretch per axis, so the larger absolute scale wins: (2, -3) gives 3.
float Collider2D::Mapping::Scale() const {
  Vector3 s = transform->lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.y));
}

Collider2D::~Collider2D() {
  // Registration counts only in the world it was made in, hence the generation test. Box2D is
  // locked during a step and does not allow fixtures to be destroyed then.
  if (registered_ && generation_ == World::Generation()) World::RemoveCollider(*this);
  if (!World::InStep()) DestroyFixtures();
}

// Validation runs here only, and inert_ then keeps the collider from building. Fields edited later
// are not validated again, so BuildShapes must itself cope with degenerate values.
void Collider2D::Awake() {
  std::string problem = Validate();
  if (!problem.empty()) {
    Debug::LogError(name() + ": " + problem);
    inert_ = true;
  }
}

// Pending callbacks are delivered last, once fixtures and registration are settled, because a
// callback may disable, reparent or destroy colliders.
void Collider2D::OnEnable() {
  if (inert_ || !World::Get()) return;
  CreateFixtures();
  World::AddCollider(*this);
  registered_ = true;
  World::DeliverPending();
}

void Collider2D::OnDisable() {
  if (registered_) World::RemoveCollider(*this);
  registered_ = false;
  DestroyFixtures();
  World::DeliverPending();
}

// Harmless after an earlier OnDisable: registered_ is false by then, the fixture list is empty and
// the body pointers are null.
void Collider2D::OnDestroy() { OnDisable(); }

// Starts at the collider's own object. A Rigidbody2D that is disabled or has no Box2D body is
// passed over and the search goes on upward.
Rigidbody2D* Collider2D::FindBody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->body() && rb->IsEnabledInWorld()) return rb;
  return nullptr;
}

void Collider2D::CreateFixtures() {
  if (inert_ || !World::Get()) return;
  Rigidbody2D* rb = FindBody();
  b2Body* body = rb ? rb->body() : World::Ground();
  // On the ground the body pose is the identity (cosine 1, sine 0), so body coordinates equal
  // world coordinates.
  Mapping map{&transform(), {0, 0}, 1, 0};
  if (rb) {
    // The body's transform is where the body will be at the next step, even if code just moved it.
    const Transform& bt = rb->transform();
    Vector3 p = bt.position();
    float a = bt.eulerAngles().z * Deg2Rad;
    map = {&transform(), {p.x, p.y}, std::cos(a), std::sin(a)};
  }
  physics::ShapeList& shapes = BuiltShapes();
  shapes.Clear();
  BuildShapes(map, shapes);
  // CreateFixture clones the shape, which is why the shared list can be reused right after. A
  // degenerate collider yields no shapes and so no fixtures.
  for (size_t i = 0; i < shapes.size(); ++i) {
    b2FixtureDef def;
    def.shape = &shapes[i];
    def.density = density;
    def.friction = friction;
    def.restitution = bounciness;
    def.isSensor = isTrigger;
    // IsTouching reads this pointer back to tell which collider a contact belongs to.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body->CreateFixture(&def));
  }
  // Assigned once and kept through every rebuild, so a reattached collider keeps its place in the
  // callback order.
  if (serial_ == 0) serial_ = World::NextSerial();
  body_ = rb;
  b2body_ = body;
  transform_ = &transform();
  bodyTransform_ = rb ? &rb->transform() : nullptr;
  generation_ = World::Generation();
  // From here to RememberShape the state just built is recorded, even when no shape came out, so a
  // degenerate collider is not rebuilt until something changes.
  syncedVersion_ = World::ChainVersion(transform(), rb ? &rb->transform() : nullptr);
  syncedBodyTeleports_ = rb ? rb->teleports() : 0;
  syncedScale_ = transform().lossyScale();
  appliedDef_ = *this;
  RememberShape();
  if (rb) {
    rb->Attach(*this);
    rb->ApplyMass();
    // Box2D does not simulate a sleeping body, so it is woken to respond to its new shape.
    body->SetAwake(true);
  }
}

void Collider2D::DestroyFixtures() {
  // After a change of world the stored pointers refer to the earlier one, so they are dropped
  // without being touched.
  if (b2body_ && generation_ == World::Generation() && World::Get())
    for (b2Fixture* f : fixtures_) b2body_->DestroyFixture(f);
  fixtures_.clear();
  if (body_) {
    body_->Detach(*this);
    body_->ApplyMass();
  }
  body_ = nullptr;
  b2body_ = nullptr;
  bodyTransform_ = nullptr;
}

void Collider2D::Reattach() {
  DestroyFixtures();
  CreateFixtures();
}

// Updates live fixtures without rebuilding, so contacts survive. SetDensity alone does not change
// a Box2D body's mass, hence ApplyMass at the end.
void Collider2D::ApplyMaterial() {
  for (b2Fixture* f : fixtures_) {
    f->SetDensity(density);
    f->SetFriction(friction);
    f->SetRestitution(bounciness);
    f->SetSensor(isTrigger);
  }
  appliedDef_ = *this;
  if (body_) body_->ApplyMass();
}

void Collider2D::SetIsTrigger(bool value) {
  isTrigger = value;
  ApplyMaterial();
}

void Collider2D::Sync(bool anyTeleport) {
  const Transform& t = *transform_;
  const Transform* bodyTransform = bodyTransform_;
  bool moved = World::ChainVersion(t, bodyTransform) != syncedVersion_;
  // The world scale changes only by code: below the body that is a move, above it the body
  // sees it as a teleport (its own write-backs never scale), so most steps skip the walk.
  bool teleported = anyTeleport && body_ && body_->teleports() != syncedBodyTeleports_;
  // Most colliders, most steps: nothing to do.
  if (!moved && !teleported && !ShapeChanged() && static_cast<const Collider2DDef&>(*this) == appliedDef_) return;
  Resync(t, bodyTransform, moved, teleported);
}

void Collider2D::Resync(const Transform& t, const Transform* bodyTransform, bool moved, bool teleported) {
  // Bodies appearing or going re-seat their colliders themselves; only a move (a reparent
  // among them) can put this collider under another body.
  if (moved && FindBody() != body_) {
    Reattach();
    return;
  }
  if (teleported) syncedBodyTeleports_ = body_->teleports();
  // A teleport that leaves the scale alone carries the collider along with its body, so the
  // relative shape still holds.
  bool scaled = (moved || teleported) && t.lossyScale() != syncedScale_;
  bool reshaped = ShapeChanged();
  if (!(static_cast<const Collider2DDef&>(*this) == appliedDef_)) {
    // Compared before ApplyMaterial, which copies the whole definition, offset included, into
    // appliedDef_. Only the offset alters geometry; the other fields are finished after that call.
    bool offsetChanged = offset != appliedDef_.offset;
    ApplyMaterial();
    reshaped |= offsetChanged;
  }
  if (!moved && !scaled && !reshaped) return;

  // Same pieces of the same kinds: update them in place so touching pairs stay touching
  // rather than reporting an exit and a new enter.
  Mapping map{&t, {0, 0}, 1, 0};
  if (b2body_ && b2body_ != World::Ground()) {
    Vector3 p = bodyTransform->position();
    float a = bodyTransform->eulerAngles().z * Deg2Rad;
    map = {&t, {p.x, p.y}, std::cos(a), std::sin(a)};
  }
  physics::ShapeList& shapes = BuiltShapes();
  shapes.Clear();
  BuildShapes(map, shapes);
  // Counts must match and be nonzero. A box scaled to zero width builds 0 shapes against 1 fixture
  // and goes to Reattach, which removes it; scaling back compares 1 with 0 and restores it.
  bool sameLayout = !fixtures_.empty() && shapes.size() == fixtures_.size();
  bool sameShapes = sameLayout;
  for (size_t i = 0; sameLayout && i < shapes.size(); ++i) {
    sameLayout = shapes[i].GetType() == fixtures_[i]->GetType();
    sameShapes = sameShapes && sameLayout && physics::SameShape(shapes[i], *fixtures_[i]->GetShape());
  }
  if (!sameLayout) {
    Reattach();
    return;
  }
  // Code that sets the same pose again (a follower at rest) leaves the shapes as they are.
  if (!sameShapes) {
    for (size_t i = 0; i < shapes.size(); ++i) physics::AssignShape(*fixtures_[i]->GetShape(), shapes[i]);
    // Re-setting the pose refreshes the broad-phase boxes of every fixture of the body.
    b2body_->SetTransform(b2body_->GetPosition(), b2body_->GetAngle());
    if (body_) body_->ApplyMass();
  }
  // Stored even when the shapes came out identical, otherwise a follower at rest would rebuild
  // them every step.
  syncedVersion_ = World::ChainVersion(t, bodyTransform);
  syncedScale_ = t.lossyScale();
  RememberShape();
}

// Box2D edge shapes have no inside, so an EdgeCollider2D answers false for any point.
bool Collider2D::OverlapPoint(Vector2 p) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}

// The list holds contacts of every collider on the body, in either fixture order, so both orders
// are compared. A contact can exist while only the bounding boxes overlap, hence the IsTouching
// test.
bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!b2body_ || fixtures_.empty()) return false;
  for (b2ContactEdge* e = b2body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (!c->IsTouching()) continue;
    auto* a = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
    if ((a == this && b == &other) || (b == this && a == &other)) return true;
  }
  return false;
}

std::pair<Vector2, Vector2> Collider2D::bounds() const {
  if (fixtures_.empty()) return {};
  // Child 0 is enough, as circles, polygons and single edges have exactly one child each.
  b2AABB box = fixtures_.front()->GetAABB(0);
  for (b2Fixture* f : fixtures_) box.Combine(f->GetAABB(0));
  return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

// --- Box -------------------------------------------------------------------------------------

std::string BoxCollider2D::Validate() const {
  // The negated comparison also rejects NaN, which a plain "<= 0" would let through.
  if (!(size.x > 0) || !(size.y > 0))
    return "BoxCollider2D size must be positive in both axes (got " + Num(size.x) + " x " + Num(size.y) + ")";
  if (!(edgeRadius >= 0)) return "BoxCollider2D edgeRadius must not be negative (got " + Num(edgeRadius) + ")";
  return {};
}

void BoxCollider2D::BuildShapes(const Mapping& map, physics::ShapeList& out) const {
  Vector2 h = size * 0.5f;
  // Mapping each corner separately lets rotation and uneven scale shape the box. Size (2, 1) gives
  // corners from (-1, -0.5) to (1, 0.5) around the offset.
  std::array<Vector2, 4> corners = {map.ToBody(offset + Vector2{-h.x, -h.y}), map.ToBody(offset + Vector2{h.x, -h.y}),
                                    map.ToBody(offset + Vector2{h.x, h.y}), map.ToBody(offset + Vector2{-h.x, h.y})};
  // Added to the skin radius Box2D polygons already have: an edgeRadius of 0.1 at scale 2 adds
  // 0.2.
  if (b2PolygonShape* shape = AddPolygon(corners, out)) shape->m_radius += edgeRadius * map.Scale();
}

// --- Circle ----------------------------------------------------------------------------------

std::string CircleCollider2D::Validate() const {
  if (!(radius > 0)) return "CircleCollider2D radius must be positive (got " + Num(radius) + ")";
  return {};
}

// Radius 0.5 under scale (2, 1) becomes 1. A circle that shrinks below MinExtent, or is NaN,
// builds nothing.
void CircleCollider2D::BuildShapes(const Mapping& map, physics::ShapeList& out) const {
  float r = radius * map.Scale();
  if (!(r >= MinExtent)) return;
  b2CircleShape& shape = out.AddCircle();
  Vector2 c = map.ToBody(offset);
  shape.m_p.Set(c.x, c.y);
  shape.m_radius = r;
}

// --- Edge ------------------------------------------------------------------------------------

std::string EdgeCollider2D::Validate() const {
  if (points.size() < 2) return "EdgeCollider2D needs at least two points (got " + std::to_string(points.size()) + ")";
  // Only neighbours are compared, so a closed outline that repeats its first point at the end is
  // valid.
  for (size_t i = 0; i + 1 < points.size(); ++i)
    if (points[i] == points[i + 1]) return "EdgeCollider2D has a zero-length segment at point " + std::to_string(i);
  if (!(edgeRadius >= 0)) return "EdgeCollider2D edgeRadius must not be negative (got " + Num(edgeRadius) + ")";
  return {};
}

void EdgeCollider2D::BuildShapes(const Mapping& map, physics::ShapeList& out) const {
  // Three points give two separate edge shapes. A segment too short after scaling is skipped,
  // which changes the count and makes Resync reattach.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vector2 a = map.ToBody(points[i] + offset), b = map.ToBody(points[i + 1] + offset);
    if (Vector2::Distance(a, b) < MinExtent) continue;
    b2EdgeShape& shape = out.AddEdge();
    shape.SetTwoSided({a.x, a.y}, {b.x, b.y});
    shape.m_radius = edgeRadius * map.Scale();
  }
}

// --- Polygon ---------------------------------------------------------------------------------

std::string PolygonCollider2D::Validate() const {
  if (points.size() < 3) return "PolygonCollider2D needs at least three points (got " + std::to_string(points.size()) + ")";
  if (std::fabs(PolygonArea(points)) < 1e-6f) return "PolygonCollider2D has no area";
  return {};
}

// Points are mapped before the split so that AddPolygon's size limits apply at body scale. A piece
// too thin for Box2D is dropped while the others stay.
void PolygonCollider2D::BuildShapes(const Mapping& map, physics::ShapeList& out) const {
  std::vector<Vector2> mapped;
  mapped.reserve(points.size());
  for (Vector2 p : points) mapped.push_back(map.ToBody(p + offset));
  for (const auto& piece : SplitConvex(std::move(mapped))) AddPolygon(piece, out);
}

// --- Registration ----------------------------------------------------------------------------

TF_REGISTER(Collider2D) {
  // The shared fields are registered here once; the concrete colliders below name this type as
  // their base and add only their own.
  type.Base<Behaviour>()
      .Field<Vector2>("offset", &Collider2D::offset)
      .Field<bool>("isTrigger", &Collider2D::isTrigger)
      .Field<float>("density", &Collider2D::density)
      .Field<float>("friction", &Collider2D::friction)
      .Field<float>("bounciness", &Collider2D::bounciness);
}
TF_REGISTER(BoxCollider2D) {
  type.Base<Collider2D>()
      .Field<Vector2>("size", &BoxCollider2D::size)
      .Field<float>("edgeRadius", &BoxCollider2D::edgeRadius);
}
TF_REGISTER(CircleCollider2D) {
  type.Base<Collider2D>().Field<float>("radius", &CircleCollider2D::radius);
}
TF_REGISTER(EdgeCollider2D) {
  type.Base<Collider2D>()
      .Field<std::vector<Vector2>>("points", &EdgeCollider2D::points)
      .Field<float>("edgeRadius", &EdgeCollider2D::edgeRadius);
}
TF_REGISTER(PolygonCollider2D) {
  type.Base<Collider2D>().Field<std::vector<Vector2>>("points", &PolygonCollider2D::points);
}

}  // namespace tf
