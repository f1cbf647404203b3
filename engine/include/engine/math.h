#pragma once
// Small value types for positions, rotations and colours. Kept header-only:
// every layer passes them by value and they must inline.
#include <cmath>

namespace vk::engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
// A length of 1e-6 or less, or NaN, gives the zero vector instead of a division, so callers cannot
// assume a unit result.
inline Vec3 Normalize(Vec3 a) {
  float l = Length(a);
  return l > 1e-6f ? a / l : Vec3{};
}
// t is not clamped: from 0 to 10, t = 1.5 gives 15.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(Quat a, Quat b) = default;
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  // Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
  static Quat Euler(Vec3 deg);
  static Quat AngleAxis(float deg, Vec3 axis);
  static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
  Vec3 EulerAngles() const;
  // Order matters: (a * b) * v rotates v by b first, then by a.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Expands q * v * inverse(q) into two cross products, which holds only for unit q. For 90
  // degrees about y, v = (0, 0, 1) gives t = (1.414, 0, 0), and the sum is (1, 0, 0).
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = 2.0f * Cross(u, v);
    return v + q.w * t + Cross(u, t);
  }
  // Negating the vector part inverts only a unit quaternion, as nothing divides by the squared
  // length.
  Quat Inverse() const { return {-x, -y, -z, w}; }
};
Quat Slerp(Quat a, Quat b, float t);

struct Color {
  // The default is opaque white, matching the fallback of FromHex.
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
  // "RRGGBB" or "RRGGBBAA", with or without a leading '#'; white when it does not parse.
  static Color FromHex(const char* hex);
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // All four edges count as inside, so a point on the border shared by two adjacent rects is in
  // both. A negative width or height contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend bool operator==(Rect a, Rect b) = default;
};

// The part two rectangles share; empty (zero size) when they do not meet.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const float l = a.x > b.x ? a.x : b.x, t = a.y > b.y ? a.y : b.y;
  const float r = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
  const float btm = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
  return {l, t, r > l ? r - l : 0.0f, btm > t ? btm - t : 0.0f};
}

inline bool IsEmpty(const Rect& r) { return r.width <= 0 || r.height <= 0; }
inline bool Overlaps(const Rect& a, const Rect& b) { return !IsEmpty(Intersect(a, b)); }

// The smallest rectangle holding both.
inline Rect Union(const Rect& a, const Rect& b) {
  const float l = a.x < b.x ? a.x : b.x, t = a.y < b.y ? a.y : b.y;
  const float r = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
  const float btm = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
  return {l, t, r - l, btm - t};
}

constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

}  // namespace vk::engine
