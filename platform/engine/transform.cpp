/*
 * Keeps a pose local to the parent and derives the world pose from it on demand. A setter stores
 * the local value and calls Changed, which raises the version and marks the subtree stale; the
 * next world() read recomputes through RefreshWorld. World setters convert into the parent's space
 * and then take the same path. Parent and child links are kept on both sides, so SetParent updates
 * both before it converts the old world pose.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene.h"

namespace tf {
namespace {

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Bit for bit the default pose: the rotation and scale then leave a point as it is and adding the
// +0 position only turns -0 into +0, so skipping the maths gives the very same result.
bool IsIdentity(Vector3 p, Quaternion q, Vector3 s) {
  return SameBits(p.x, 0) && SameBits(p.y, 0) && SameBits(p.z, 0) && SameBits(q.x, 0) && SameBits(q.y, 0) &&
         SameBits(q.z, 0) && SameBits(q.w, 1) && SameBits(s.x, 1) && SameBits(s.y, 1) && SameBits(s.z, 1);
}

}  // namespace

void Transform::MarkWorldStale() {
  if (worldStale_) return;
  worldStale_ = true;
  for (Transform* child : children_) child->MarkWorldStale();
}

void Transform::RefreshWorld() const {
  // The same chain of operations as walking the parents on every read, so a cached value is
  // bit for bit the value a fresh walk would give.
  bool identity = IsIdentity(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // world() brings the parent up to date first, so a fresh transform has fresh parents all the
    // way up; the early stop in MarkWorldStale rests on that.
    const WorldPose& p = parent_->world();
    world_.position = parent_->TransformPoint(localPosition_);
    world_.rotation = p.rotation * localRotation_;
    world_.scale = Vector3::Scale(p.scale, localScale_);
    world_.identity = identity && p.identity;
  } else {
    world_ = {localPosition_, localRotation_, localScale_, identity};
  }
  worldStale_ = false;
}

void Transform::SetLocalPosition(Vector3 value) {
  localPosition_ = value;
  Changed();
}

void Transform::SetLocalRotation(Quaternion value) {
  localRotation_ = value.Normalized();
  Changed();
}

void Transform::SetLocalScale(Vector3 value) {
  localScale_ = value;
  Changed();
}

void Transform::SetPosition(Vector3 value) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(Quaternion value) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * value : value);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(position);
    localRotation_ = (parent_->rotation().Inverse() * rotation).Normalized();
  } else {
    localPosition_ = position;
    localRotation_ = rotation.Normalized();
  }
  Changed();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  if (world().identity) return local + Vector3{};
  Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down: position, rotation, then scale. Without rotation,
// local 2 with scale 3 and position 1 maps to 7, and (7 - 1) / 3 gives 2 back.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  if (this->world().identity) return world + Vector3{};
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 r = localRotation_.Inverse() * (p - localPosition_);
  // A zero scale flattens the axis and cannot be undone, so the local coordinate becomes 0 instead
  // of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(!(parent && parent->IsChildOf(*this)) && "SetParent would make a cycle in the hierarchy");
  if (parent && parent->IsChildOf(*this)) return;

  // Read while the old parent is still linked; later these would give the pose under the new one.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  // Reading the pose above made this transform fresh; left fresh under a stale parent, it would be
  // missed by later marking, which stops at the parent.
  MarkWorldStale();
  if (parent) {
    parent->children_.push_back(this);
    Scene& to = parent->gameObject().scene();
    if (&gameObject().scene() != &to) to.TakeSubtree(gameObject());
  }
  HierarchyEdits::Note();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
    // A zero parent scale keeps the old world value as the local one; otherwise world 2 under
    // parent 4 becomes local 0.5.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  Changed();
  Lifecycle::Refresh(gameObject());
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name: for "a/b", when the first "a" has no "b", the next "a" is tried.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Taken out first, so the index counts the remaining siblings: moving A to 1 in A, B, C gives B,
  // A, C.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  HierarchyEdits::Note();
}

// With three children this passes 3, which the clamp brings down to 2, the end of the list once
// this one is removed.
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

}  // namespace tf
