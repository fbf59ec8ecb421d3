#pragma once
// Transform: position, rotation and scale of a GameObject, local to its parent, and the
// parent/child hierarchy. World values are computed from the chain of parents when first asked
// after a change and kept until the transform or one of its parents changes again.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace tf {

class Transform final : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 value);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion value);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 value);
  /// Local Euler angles in degrees, each in [0, 360).
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const { return world().position; }
  void SetPosition(Vector3 value);
  Quaternion rotation() const { return world().rotation; }
  void SetRotation(Quaternion value);
  /// Sets the world position and rotation as one change, asking the parents once; the result is
  /// the same as SetPosition then SetRotation.
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  /// World scale, ignoring skew from rotated non-uniform parents.
  Vector3 lossyScale() const { return world().scale; }

  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  /// Rotates by Euler degrees in local space.
  void Rotate(Vector3 degrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(degrees)); }

  Transform* parent() const { return parent_; }
  /// Reparents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  /// Moves the object into the parent's scene and updates activeInHierarchy below it.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  /// Child by name, or by a "a/b/c" path of names; nullptr when absent.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;

  /// Changes with every change of this transform's local values or parent; lets physics and
  /// renderers notice moves made by code without a callback. Versions are drawn from one counter
  /// shared by all transforms, so a new one is larger than any version given before: the largest
  /// version along a chain of parents changes whenever anything in the chain changes, a reparent
  /// included. Main thread only, like the rest of Transform.
  std::uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Scene;
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    // This transform and all its parents are exactly the identity (the usual level and scene
    // roots), so a point passes through them unchanged but for -0 becoming +0.
    bool identity = false;
  };
  const WorldPose& world() const {
    if (worldStale_) RefreshWorld();
    return world_;
  }
  void RefreshWorld() const;
  /// The world pose of this transform and everything below it must be computed again.
  void MarkWorldStale();
  // Inline: physics calls it for every body it writes back.
  void Changed() {
    version_ = ++lastVersion_;
    if (!worldStale_) MarkWorldStale();
  }
  static inline std::uint64_t lastVersion_ = 0;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = ++lastVersion_;
  // A stale transform has only stale transforms below it, so marking can stop at one.
  mutable WorldPose world_;
  mutable bool worldStale_ = true;
};

}  // namespace tf
