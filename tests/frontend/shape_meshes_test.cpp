#include "sdl/gl_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace vk::frontend;

namespace {

struct P {
  float x, y, z;
};
P Sub(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P Cross(P a, P b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

// The point of the shape's core nearest p: its centre, or the nearest point of its axis.
P Core(ShapeMesh shape, P p) {
  switch (shape) {
    case ShapeMesh::Capsule: return {0, std::clamp(p.y, -0.5f, 0.5f), 0};
    case ShapeMesh::Cylinder: return {0, std::clamp(p.y, -1.0f, 1.0f) * 0.5f, 0};
    default: return {0, 0, 0};
  }
}

// Back faces are culled on these shapes, so every triangle must wind as the box's faces
// do seen from outside (the world's handedness decides which way that is), and a coarse
// level must still be the shape it stands for.
TEST(ShapeMeshes, EveryLevelLiesOnItsShapeFacesOutwardsAndCoarserHasFewerTriangles) {
  float outward = 0;  // the sign of the box's faces
  for (ShapeMesh shape : {ShapeMesh::Box, ShapeMesh::Sphere, ShapeMesh::Capsule, ShapeMesh::Cylinder}) {
    size_t previous = 0;
    for (int level = 0; level < kMeshDetailLevels; ++level) {
      SCOPED_TRACE(::testing::Message() << "shape " << static_cast<int>(shape) << " level " << level);
      const MeshData m = BuildShapeMesh(shape, level);
      auto vertex = [&](uint32_t i) { return P{m.vertices[i * 8], m.vertices[i * 8 + 1], m.vertices[i * 8 + 2]}; };
      ASSERT_EQ(m.indices.size() % 3, 0u);
      for (size_t i = 0; i < m.vertices.size() / 8; ++i) {
        const P p = vertex(static_cast<uint32_t>(i));
        const P n{m.vertices[i * 8 + 3], m.vertices[i * 8 + 4], m.vertices[i * 8 + 5]};
        EXPECT_NEAR(Len(n), 1.0f, 1e-4f);
        if (shape == ShapeMesh::Sphere || shape == ShapeMesh::Capsule) {
          EXPECT_NEAR(Len(Sub(p, Core(shape, p))), 0.5f, 1e-4f);
        }
      }
      size_t faces = 0;
      for (size_t t = 0; t < m.indices.size(); t += 3) {
        const P a = vertex(m.indices[t]), b = vertex(m.indices[t + 1]), c = vertex(m.indices[t + 2]);
        const P normal = Cross(Sub(b, a), Sub(c, a));
        if (Len(normal) < 1e-7f) continue;  // the point of a pole
        ++faces;
        const P centroid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        const float facing = Dot(normal, Sub(centroid, Core(shape, centroid)));
        if (outward == 0) outward = facing > 0 ? 1.0f : -1.0f;
        EXPECT_GT(facing * outward, 0) << "triangle " << t / 3 << " faces inwards";
      }
      EXPECT_GT(faces, 0u);
      const size_t triangles = m.indices.size() / 3;
      if (shape != ShapeMesh::Box && level > 0) {
        EXPECT_LT(triangles, previous);
      }
      previous = triangles;
    }
  }
}

// What is drawn again on screen is found from these boxes: a vertex outside would be
// left stale, a box larger than the shape would redraw for nothing.
TEST(ShapeMeshes, EveryLevelLiesInItsBoxAndTheFinestFillsIt) {
  for (ShapeMesh shape : {ShapeMesh::Box, ShapeMesh::Sphere, ShapeMesh::Capsule, ShapeMesh::Cylinder, ShapeMesh::Plane,
                          ShapeMesh::Quad}) {
    const vk::engine::Vec3 half = ShapeHalfExtents(shape);
    for (int level = 0; level < kMeshDetailLevels; ++level) {
      SCOPED_TRACE(::testing::Message() << "shape " << static_cast<int>(shape) << " level " << level);
      const MeshData m = BuildShapeMesh(shape, level);
      float reach[3] = {0, 0, 0};
      for (size_t i = 0; i < m.vertices.size() / 8; ++i)
        for (int axis = 0; axis < 3; ++axis) reach[axis] = std::max(reach[axis], std::fabs(m.vertices[i * 8 + axis]));
      const float halves[3] = {half.x, half.y, half.z};
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(reach[axis], halves[axis] + 1e-4f) << "axis " << axis;
        // A coarse level's corners fall a little inside its round side.
        if (level == 0) {
          EXPECT_NEAR(reach[axis], halves[axis], 1e-4f) << "axis " << axis;
        }
      }
    }
  }
}

TEST(ShapeMeshes, TheLevelFollowsTheSizeOnScreen) {
  int last = 0;
  for (float diameter : {2000.0f, 150.0f, 60.0f, 30.0f, 20.0f, 10.0f, 3.0f, 0.5f}) {
    const int level = MeshDetailFor(diameter);
    EXPECT_GE(level, last) << diameter << " px";
    EXPECT_LT(level, kMeshDetailLevels);
    last = level;
  }
  EXPECT_EQ(MeshDetailFor(2000), 0);
  EXPECT_EQ(MeshDetailFor(3), kMeshDetailLevels - 1);
}

}  // namespace
