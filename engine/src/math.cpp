/*
 * Implements quaternion construction, conversion to Euler angles and interpolation, plus hex
 * colour parsing. Angles go in and come out in degrees and are turned into radians only for the
 * trigonometric calls. Euler and EulerAngles must agree on the same rotation order, so a change to
 * one needs the matching change in the other.
 */
#include "engine/math.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace vk::engine {

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 n = Normalize(axis);
  // A quaternion stores the half angle: 90 degrees about z gives roughly (0, 0, 0.707, 0.707).
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 deg) {
  // Rotation about z first, then x, then y.
  return AngleAxis(deg.y, {0, 1, 0}) * AngleAxis(deg.x, {1, 0, 0}) * AngleAxis(deg.z, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() for the y * x * z order.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the value just past 1, where asin returns NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  // Beyond about 89.2 degrees of x, the y and z turns act about nearly the same axis and cannot be
  // told apart, so z is set to 0 and y takes the whole turn.
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  auto wrap = [](float d) {
    // fmod keeps the sign, so -90 stays -90 and then becomes 270.
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
  };
  return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalize(forward);
  if (Length(f) < 1e-6f) return Identity();
  Vec3 r = Normalize(Cross(up, f));
  // An up vector parallel to forward gives no usable cross product. For forward (0, 1, 0) this
  // right axis makes u (0, 0, -1).
  if (Length(r) < 1e-6f) r = {1, 0, 0};
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is large in its case, which keeps s away
  // from zero. A half turn about x has trace -1 and m00 = 1, so the second branch gets s = 4 and x
  // = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

Quat Slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation; flipping one takes the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  // For nearly equal rotations sin(th) approaches zero, so plain linear weights replace the
  // division. The normalisation at the end restores unit length.
  if (d > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float th = std::acos(d);
    float s = std::sin(th);
    wa = std::sin((1 - t) * th) / s;
    wb = std::sin(t * th) / s;
  }
  Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Takes six or eight hex digits after an optional '#'; null, another length or a non-hex character
// gives a default Color. "#FF8000" yields 1, about 0.502, 0 and alpha 1.
Color Color::FromHex(const char* hex) {
  if (!hex) return {};
  if (*hex == '#') ++hex;
  size_t n = std::strlen(hex);
  if (n != 6 && n != 8) return {};
  for (size_t i = 0; i < n; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return {};
  auto byte = [&](int i) {
    char buf[3] = {hex[i], hex[i + 1], 0};
    return static_cast<float>(std::strtol(buf, nullptr, 16)) / 255.0f;
  };
  return {byte(0), byte(2), byte(4), n == 8 ? byte(6) : 1.0f};
}

}  // namespace vk::engine
