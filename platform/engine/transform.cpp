#include "platform/engine/transform.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene.h"

namespace tf {

void Transform::SetLocalPosition(Vector3 value) {
  localPosition_ = value;
  ++version_;
}

void Transform::SetLocalRotation(Quaternion value) {
  localRotation_ = value.Normalized();
  ++version_;
}

void Transform::SetLocalScale(Vector3 value) {
  localScale_ = value;
  ++version_;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 value) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion value) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * value : value);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 r = localRotation_.Inverse() * (p - localPosition_);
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

  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    Scene& to = parent->gameObject().scene();
    if (&gameObject().scene() != &to) to.TakeSubtree(gameObject());
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  ++version_;
  Lifecycle::Refresh(gameObject());
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return child;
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
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

}  // namespace tf
