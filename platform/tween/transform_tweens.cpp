// Tweens of transforms: moves, rotations, scales, paths and jumps.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_pool.h"
#include "platform/tween/tween_state.h"

namespace tf {
namespace {

// World or local position of a transform, so that every move has one implementation for both.
struct PositionAccess {
  Transform* t;
  bool local;
  Vector3 Get() const { return local ? t->localPosition() : t->position(); }
  void Set(Vector3 v) const { local ? t->SetLocalPosition(v) : t->SetPosition(v); }
};

// One axis of a world or local position, packed into two words so that the accessors fit inside
// their std::function and starting the tween allocates nothing.
struct AxisAccess {
  Transform* t;
  std::uint8_t axis;
  bool local;
  float& In(Vector3& p) const { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
  Vector3 Get() const { return local ? t->localPosition() : t->position(); }
  void Set(Vector3 v) const { local ? t->SetLocalPosition(v) : t->SetPosition(v); }
};

// One axis only; the other axes are read at every step so they stay free for other movers.
Tween MoveAxis(Transform& transform, bool local, int axis, float end, float duration) {
  const AxisAccess at{&transform, static_cast<std::uint8_t>(axis), local};
  auto get = [at] {
    Vector3 p = at.Get();
    return at.In(p);
  };
  auto set = [at](float v) {
    Vector3 p = at.Get();
    at.In(p) = v;
    at.Set(p);
  };
  return Tweens::To<float>(Ref<Object>(&transform), get, set, end, duration);
}

Tween ScaleAxis(Transform& transform, int axis, float end, float duration) {
  Transform* t = &transform;
  auto get = [t, axis] {
    Vector3 s = t->localScale();
    return axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  };
  auto set = [t, axis](float v) {
    Vector3 s = t->localScale();
    (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
    t->SetLocalScale(s);
  };
  return Tweens::To<float>(Ref<Object>(t), get, set, end, duration);
}

class RotateTween final : public detail::TweenState {
 public:
  RotateTween(Transform* t, bool local, Vector3 endDegrees, RotateMode mode)
      : t_(t), local_(local), endDegrees_(endDegrees), mode_(mode), end_(Quaternion::Euler(endDegrees)) {}
  void Begin() override {
    start_ = local_ ? t_->localRotation() : t_->rotation();
    startDegrees_ = start_.EulerAngles();
  }
  void Apply(float e) override {
    // Shortest turns along the great arc between the two orientations; Beyond360 counts every
    // degree of the Euler difference, so 0 -> 360 is a full turn rather than no turn at all.
    Quaternion q = mode_ == RotateMode::Shortest ? Quaternion::Slerp(start_, end_, e)
                                                 : Quaternion::Euler(Vector3::Lerp(startDegrees_, endDegrees_, e));
    local_ ? t_->SetLocalRotation(q) : t_->SetRotation(q);
  }

 private:
  Transform* t_;
  bool local_;
  Vector3 endDegrees_;
  RotateMode mode_;
  Quaternion end_;
  Quaternion start_;
  Vector3 startDegrees_;
};

// Rotation turning local +z to `forward` with +y as near to world up as it can be.
Quaternion LookRotation(Vector3 forward) {
  Vector3 f = forward.Normalized();
  Vector3 up{0, 1, 0};
  if (std::fabs(Vector3::Dot(f, up)) > 0.9999f) up = {0, 0, -1};
  Vector3 r = Vector3::Cross(up, f).Normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Quaternion from the rotation matrix whose columns are r, u, f.
  float m00 = r.x, m11 = u.y, m22 = f.z, trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {s / 4, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(u.x + r.y) / s, s / 4, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, s / 4, (r.y - u.x) / s};
  }
  return q.Normalized();
}

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

class PathTween final : public detail::TweenState {
 public:
  PathTween(Transform* t, bool local, std::vector<Vector3> waypoints, PathOptions options)
      : at_{t, local}, waypoints_(std::move(waypoints)), options_(options) {}

  void Begin() override {
    std::vector<Vector3> controls{at_.Get()};
    controls.insert(controls.end(), waypoints_.begin(), waypoints_.end());
    points_.clear();
    if (options_.type == PathType::Linear || controls.size() < 3) {
      points_ = controls;
    } else {
      // Sampled densely enough that constant speed along the samples is constant speed along
      // the curve; the ends are mirrored so the curve leaves and arrives along its end segments.
      int steps = std::max(1, options_.resolution);
      size_t n = controls.size();
      auto control = [&](long i) {
        if (i < 0) return controls[0] * 2 - controls[1];
        if (i >= static_cast<long>(n)) return controls[n - 1] * 2 - controls[n - 2];
        return controls[i];
      };
      points_.push_back(controls[0]);
      for (size_t i = 0; i + 1 < n; ++i)
        for (int k = 1; k <= steps; ++k)
          points_.push_back(CatmullRom(control(long(i) - 1), controls[i], controls[i + 1], control(long(i) + 2),
                                       static_cast<float>(k) / steps));
    }
    lengths_.assign(1, 0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
      lengths_.push_back(lengths_.back() + Vector3::Distance(points_[i - 1], points_[i]));
  }

  void Apply(float e) override {
    if (points_.size() < 2 || lengths_.back() <= 0) return;
    float d = e * lengths_.back();
    // Overshooting eases run on past the ends along the first or last segment.
    size_t seg = std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin();
    seg = std::clamp<size_t>(seg, 1, points_.size() - 1);
    Vector3 a = points_[seg - 1], b = points_[seg];
    float len = lengths_[seg] - lengths_[seg - 1];
    float u = len > 0 ? (d - lengths_[seg - 1]) / len : 1.0f;
    at_.Set(Vector3::Lerp(a, b, u));
    if (options_.orientToPath && len > 0) Orient(b - a);
  }

 private:
  void Orient(Vector3 direction) {
    Quaternion q;
    if (options_.mode == PathMode::TopDown2D) {
      if (std::fabs(direction.x) < 1e-6f && std::fabs(direction.y) < 1e-6f) return;
      q = Quaternion::Euler(0, 0, std::atan2(direction.y, direction.x) * Rad2Deg);
    } else {
      q = LookRotation(direction);
    }
    at_.local ? at_.t->SetLocalRotation(q) : at_.t->SetRotation(q);
  }

  PositionAccess at_;
  std::vector<Vector3> waypoints_;
  PathOptions options_;
  std::vector<Vector3> points_;
  std::vector<float> lengths_;  // distance along the path at each point
};

class JumpTween final : public detail::TweenState {
 public:
  JumpTween(Transform* t, bool local, Vector3 end, float power, int jumps)
      : at_{t, local}, end_(end), power_(power), jumps_(std::max(1, jumps)) {}
  void Begin() override { start_ = at_.Get(); }
  void Apply(float e) override {
    Vector3 p = Vector3::Lerp(start_, end_, e);
    // Each hop is a parabola over its share of the progress, peaking at `power` halfway.
    float phase = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(jumps_);
    float f = phase - std::floor(phase);
    p.y += power_ * 4 * f * (1 - f);
    at_.Set(p);
  }

 private:
  PositionAccess at_;
  Vector3 end_;
  float power_;
  int jumps_;
  Vector3 start_;
};

}  // namespace

Tween Tweens::Move(Transform& t, Vector3 end, float duration) {
  return AddMove(t, false, end, duration);
}
Tween Tweens::MoveX(Transform& t, float end, float duration) { return MoveAxis(t, false, 0, end, duration); }
Tween Tweens::MoveY(Transform& t, float end, float duration) { return MoveAxis(t, false, 1, end, duration); }
Tween Tweens::MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, false, 2, end, duration); }
Tween Tweens::LocalMove(Transform& t, Vector3 end, float duration) {
  return AddMove(t, true, end, duration);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float duration) { return MoveAxis(t, true, 0, end, duration); }
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) { return MoveAxis(t, true, 1, end, duration); }
Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) { return MoveAxis(t, true, 2, end, duration); }

Tween Tweens::Rotate(Transform& t, Vector3 endDegrees, float duration, RotateMode mode) {
  return Add(detail::TweenPool::New<RotateTween>(&t, false, endDegrees, mode), Ref<Object>(&t), duration);
}

Tween Tweens::LocalRotate(Transform& t, Vector3 endDegrees, float duration, RotateMode mode) {
  return Add(detail::TweenPool::New<RotateTween>(&t, true, endDegrees, mode), Ref<Object>(&t), duration);
}

Tween Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

Tween Tweens::Scale(Transform& t, Vector3 end, float duration) {
  Transform* p = &t;
  return To<Vector3>(Ref<Object>(p), [p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end,
                     duration);
}

Tween Tweens::ScaleX(Transform& t, float end, float duration) { return ScaleAxis(t, 0, end, duration); }
Tween Tweens::ScaleY(Transform& t, float end, float duration) { return ScaleAxis(t, 1, end, duration); }
Tween Tweens::ScaleZ(Transform& t, float end, float duration) { return ScaleAxis(t, 2, end, duration); }

Tween Tweens::Path(Transform& t, std::vector<Vector3> waypoints, float duration, PathOptions options) {
  return Add(detail::TweenPool::New<PathTween>(&t, false, std::move(waypoints), options), Ref<Object>(&t), duration);
}

Tween Tweens::LocalPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathOptions options) {
  return Add(detail::TweenPool::New<PathTween>(&t, true, std::move(waypoints), options), Ref<Object>(&t), duration);
}

Tween Tweens::Jump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration) {
  return Add(detail::TweenPool::New<JumpTween>(&t, false, end, jumpPower, numJumps), Ref<Object>(&t), duration);
}

Tween Tweens::LocalJump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration) {
  return Add(detail::TweenPool::New<JumpTween>(&t, true, end, jumpPower, numJumps), Ref<Object>(&t), duration);
}

}  // namespace tf
