/*
 * Converts quaternions back to Euler angles, measures and blends rotations, and wraps differences
 * between angles. EulerAngles passes its results through Wrap360 and so stays in [0, 360), while
 * DeltaAngle is signed; Angle and Slerp both count a quaternion and its negation as one rotation.
 */
#include "platform/engine/math.h"

#include <algorithm>

namespace tf {

static float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // Catches values a hair under a full turn: -0.00001 becomes about 360 above and ends as 0.
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() for the y-x-z composition.
  float sinX = 2.0f * (w * x - y * z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // With x at 90 degrees either way, y and z turn about one axis, so y takes the whole turn and z
  // is 0.
  if (std::fabs(sinX) > 0.9999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Rad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * Rad2Deg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * Rad2Deg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Rad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // atan2 of the relative rotation stays exact near zero, where acos of a dot product does not.
  Quaternion d = a.Inverse() * b;
  float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(s, std::fabs(d.w)) * Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // Close rotations are blended linearly, because sin(theta), the divisor below, nears 0.
  if (dot > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float theta = std::acos(dot);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float DeltaAngle(float from, float to) {
  // From 350 to 10 gives -340, then 20; exactly -180 becomes 180.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace tf
