/*
 * Builds the matrices that place objects, aim the camera and project to clip space. Vectors are
 * columns, so in a product the rightmost matrix acts first; Trs and ViewMatrix both depend on that
 * order. Each builder starts from the identity and writes only the cells that differ.
 */
#pragma once
#include <cmath>

#include "engine/math.h"

namespace vk::frontend {

// Column-major 4x4 matrix, the layout OpenGL takes as is.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Translation sits in the last column: At(0, 3) is m[12].
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.At(i, k) * b.At(k, j);
        r.At(i, j) = s;
      }
    return r;
  }
  // Treats p as having w = 1 and leaves out the bottom row, so it suits affine matrices but not a
  // Perspective result, which needs a divide by w.
  engine::Vec3 TransformPoint(engine::Vec3 p) const {
    float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    return {x, y, z};
  }
};

inline Mat4 Translation(engine::Vec3 t) {
  Mat4 r;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

inline Mat4 ScaleMatrix(engine::Vec3 s) {
  Mat4 r;
  r.At(0, 0) = s.x;
  r.At(1, 1) = s.y;
  r.At(2, 2) = s.z;
  return r;
}

// Expects a unit quaternion; any other length would add scaling. A quarter turn about y, (0,
// 0.707, 0, 0.707), takes +z to +x.
inline Mat4 RotationMatrix(engine::Quat q) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.At(0, 0) = 1 - 2 * (yy + zz);
  r.At(0, 1) = 2 * (xy - wz);
  r.At(0, 2) = 2 * (xz + wy);
  r.At(1, 0) = 2 * (xy + wz);
  r.At(1, 1) = 1 - 2 * (xx + zz);
  r.At(1, 2) = 2 * (yz - wx);
  r.At(2, 0) = 2 * (xz - wy);
  r.At(2, 1) = 2 * (yz + wx);
  r.At(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

// Scales first, then rotates, then moves, so the scale follows the object's own axes.
inline Mat4 Trs(engine::Vec3 t, engine::Quat q, engine::Vec3 s) {
  return Translation(t) * RotationMatrix(q) * ScaleMatrix(s);
}

// The engine's world is left-handed (z forward), as the game's content assumes; the
// view matrix flips z so OpenGL's right-handed clip space sees the same picture.
inline Mat4 ViewMatrix(engine::Vec3 eye, engine::Quat rotation) {
  Mat4 flip = ScaleMatrix({1, 1, -1});
  return flip * RotationMatrix(rotation.Inverse()) * Translation(-eye);
}

// Looks down -z and maps depth nearZ to -1 and farZ to 1 after the divide by w. With 1 and 3, the
// depth cells are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The planes must differ
// and aspect must not be 0.
inline Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
  Mat4 r;
  float f = 1.0f / std::tan(fovYDeg * engine::kDeg2Rad * 0.5f);
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  r.At(2, 2) = (farZ + nearZ) / (nearZ - farZ);
  r.At(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
  r.At(3, 2) = -1;
  r.At(3, 3) = 0;
  return r;
}

// Maps left to -1 and right to 1, likewise bottom and top; passing a bottom larger than top turns
// y downwards. Opposite edges must differ.
inline Mat4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Mat4 r;
  r.At(0, 0) = 2 / (right - left);
  r.At(1, 1) = 2 / (top - bottom);
  r.At(2, 2) = -2 / (farZ - nearZ);
  r.At(0, 3) = -(right + left) / (right - left);
  r.At(1, 3) = -(top + bottom) / (top - bottom);
  r.At(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
  return r;
}

}  // namespace vk::frontend
