/*
 * Vector and quaternion arithmetic for a world with X right, Y up and Z forward. Angles go in and
 * out in degrees and become radians only around the trigonometric calls. Operations return new
 * values, apart from the compound assignments, and rotations are expected to stay at unit length.
 */
#pragma once

#include <cmath>

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  // Exact comparison, component by component, with no tolerance for rounding.
  constexpr bool operator==(const Vec3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    // A length of 1e-6 or less gives the zero vector instead of a division by almost nothing;
    // lookRotation relies on this to notice a direction it cannot use.
    float m = magnitude();
    return m > 1e-6f ? *this / m : Vec3{};
  }
};

constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order matters: cross(up, forward) is right, and swapping the arguments gives its negative.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).magnitude();
}
// t is not clamped, so 1.5 lands half the distance beyond b.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
constexpr Vec3 scaled(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// Rotation as a unit quaternion. Euler angles are in degrees and applied
// Z, then X, then Y (roll, pitch, yaw), the usual convention for Y-up worlds.
struct Quat {
  // The default is the identity rotation, not four zeros.
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  static Quat angleAxis(float degrees, Vec3 axis);
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // Forward along `forward`, up as close to `up` as possible.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

  Vec3 eulerAngles() const;  // each in [0, 360)
  // The conjugate, which equals the inverse only for a unit quaternion.
  constexpr Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Four near-zero components hold no direction to scale up, so the result is no rotation.
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
  }

  // In a * b the right-hand rotation is applied first, which is why euler multiplies yaw, pitch,
  // roll to turn by roll first.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Gives the same result as q * v * inverse(q) for a unit quaternion, with two cross products
  // instead of two full multiplications.
  constexpr Vec3 operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  // Compares components, so q and -q differ here although angle() between them is 0.
  constexpr bool operator==(const Quat&) const = default;
};

inline Quat Quat::angleAxis(float degrees, Vec3 axis) {
  const Vec3 n = axis.normalized();
  // A quaternion holds half the angle: 90 degrees about up gives h of 45 degrees and (0, 0.707, 0,
  // 0.707).
  const float h = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

float angle(Quat a, Quat b);  // degrees between two rotations
Quat slerp(Quat a, Quat b, float t);

}  // namespace platform
