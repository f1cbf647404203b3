#include "sdl/gl_meshes.h"

#include "sdl/gl_api.h"

#include <cmath>

namespace vk::frontend {

namespace {

constexpr float kPi = 3.14159265358979f;

void Push(MeshData& m, float x, float y, float z, float nx, float ny, float nz, float u, float v) {
  m.vertices.insert(m.vertices.end(), {x, y, z, nx, ny, nz, u, v});
}

// A vertex is 8 floats: position, normal and texture coordinate. Push, this divisor and the stride
// in GlMeshes::Create have to agree.
uint32_t VertexCount(const MeshData& m) { return static_cast<uint32_t>(m.vertices.size() / 8); }

void Box(MeshData& m) {
  // Each face: normal n, axes a and b spanning it.
  const float faces[6][9] = {{0, 0, 1, -1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0},
                             {1, 0, 0, 0, 0, 1, 0, 1, 0},   {-1, 0, 0, 0, 0, -1, 0, 1, 0},
                             {0, 1, 0, 1, 0, 0, 0, 0, 1},   {0, -1, 0, 1, 0, 0, 0, 0, -1}};
  // Faces do not share corners, because each needs its own normal and texture coordinates: 24
  // vertices in all. In every row a cross b is -n, so the six faces wind the same way.
  for (const auto& f : faces) {
    uint32_t base = VertexCount(m);
    // Walks the corners (-a, -b), (+a, -b), (+a, +b), (-a, +b), which the two triangles below
    // split along the diagonal from 0 to 2.
    for (int i = 0; i < 4; ++i) {
      float sa = (i == 1 || i == 2) ? 0.5f : -0.5f;
      float sb = (i >= 2) ? 0.5f : -0.5f;
      Push(m, f[0] * 0.5f + f[3] * sa + f[6] * sb, f[1] * 0.5f + f[4] * sa + f[7] * sb,
           f[2] * 0.5f + f[5] * sa + f[8] * sb, f[0], f[1], f[2], sa + 0.5f, sb + 0.5f);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// A surface of revolution around y: profile gives (radius, y, normal radial, normal y).
template <class Profile>
void Revolve(MeshData& m, int rings, int segments, Profile profile) {
  // Indices count from here, so a shape can be appended to a mesh that already has vertices.
  uint32_t base = VertexCount(m);
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / rings;
    auto [rad, y, nr, ny] = profile(t);
    // The last column repeats the first position with u = 1 instead of 0; sharing one vertex would
    // squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      float c = std::cos(a), sn = std::sin(a);
      Push(m, rad * c, y, rad * sn, nr * c, ny, nr * sn, static_cast<float>(s) / segments, t);
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // b lies one ring above a. With 24 segments a ring has 25 vertices, so r = 1, s = 2 gives a
      // = base + 27 and b = base + 52.
      uint32_t a = base + r * (segments + 1) + s, b = a + segments + 1;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
}

struct Ring {
  float rad, y, nr, ny;
};

}  // namespace

int MeshDetailFor(float diameterPixels) {
  if (diameterPixels >= 100) return 0;
  if (diameterPixels >= 36) return 1;
  if (diameterPixels >= 14) return 2;
  return 3;
}

float ShapeBoundingRadius(ShapeMesh shape) {
  switch (shape) {
    case ShapeMesh::Box: return 0.8661f;
    case ShapeMesh::Sphere: return 0.5f;
    case ShapeMesh::Capsule: return 1.0f;
    case ShapeMesh::Cylinder: return 1.1181f;
    case ShapeMesh::Plane: return 7.0711f;
    case ShapeMesh::Quad: return 0.7072f;
    case ShapeMesh::Count: break;
  }
  return 1.0f;
}

engine::Vec3 ShapeHalfExtents(ShapeMesh shape) {
  switch (shape) {
    case ShapeMesh::Box:
    case ShapeMesh::Sphere: return {0.5f, 0.5f, 0.5f};
    case ShapeMesh::Capsule:
    case ShapeMesh::Cylinder: return {0.5f, 1.0f, 0.5f};
    case ShapeMesh::Plane: return {5.0f, 0.0f, 5.0f};
    case ShapeMesh::Quad: return {0.5f, 0.5f, 0.0f};
    case ShapeMesh::Count: break;
  }
  return {1.0f, 1.0f, 1.0f};
}

MeshData BuildShapeMesh(ShapeMesh shape, int detail) {
  MeshData m;
  detail = detail < 0 ? 0 : (detail >= kMeshDetailLevels ? kMeshDetailLevels - 1 : detail);
  // Segments round the axis, rings from pole to pole, and the rings of each of a
  // capsule's hemispheres (its straight side is one band).
  const int segments[kMeshDetailLevels] = {24, 16, 10, 6};
  const int sphereRings[kMeshDetailLevels] = {16, 10, 6, 4};
  const int capsuleCaps[kMeshDetailLevels] = {9, 6, 3, 2};
  const int seg = segments[detail];
  switch (shape) {
    case ShapeMesh::Box: Box(m); break;
    case ShapeMesh::Sphere:
      Revolve(m, sphereRings[detail], seg, [](float t) {
        float phi = kPi * (t - 0.5f);
        return Ring{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
      });
      break;
    case ShapeMesh::Capsule: {
      const int cap = capsuleCaps[detail], rings = 2 * cap + 1;
      Revolve(m, rings, seg, [cap, rings](float t) {
        // Lower hemisphere from its pole, then the upper one from its rim.
        const int i = static_cast<int>(std::lround(t * static_cast<float>(rings)));
        if (i <= cap) {
          const float phi = kPi * 0.5f * (static_cast<float>(i) / static_cast<float>(cap) - 1.0f);
          return Ring{0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
        }
        const float phi = kPi * 0.5f * static_cast<float>(i - cap - 1) / static_cast<float>(cap);
        return Ring{0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
      });
      break;
    }
    case ShapeMesh::Cylinder: {
      Revolve(m, 1, seg, [](float t) { return Ring{0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f}; });
      for (float y : {-1.0f, 1.0f}) {
        uint32_t centre = VertexCount(m);
        Push(m, 0, y, 0, 0, y, 0, 0.5f, 0.5f);
        for (int s = 0; s <= seg; ++s) {
          float a = 2 * kPi * s / seg;
          Push(m, 0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, y, 0, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        // The two caps face opposite ways, so they wind opposite ways.
        for (uint32_t s = 0; s < static_cast<uint32_t>(seg); ++s)
          if (y < 0) m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
          else m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
      }
      break;
    }
    case ShapeMesh::Plane:
      Push(m, -5, 0, -5, 0, 1, 0, 0, 0);
      Push(m, 5, 0, -5, 0, 1, 0, 1, 0);
      Push(m, 5, 0, 5, 0, 1, 0, 1, 1);
      Push(m, -5, 0, 5, 0, 1, 0, 0, 1);
      m.indices = {0, 2, 1, 0, 3, 2};
      break;
    case ShapeMesh::Quad:
      Push(m, -0.5f, -0.5f, 0, 0, 0, -1, 0, 1);
      Push(m, 0.5f, -0.5f, 0, 0, 0, -1, 1, 1);
      Push(m, 0.5f, 0.5f, 0, 0, 0, -1, 1, 0);
      Push(m, -0.5f, 0.5f, 0, 0, 0, -1, 0, 0);
      m.indices = {0, 1, 2, 0, 2, 3};
      break;
    case ShapeMesh::Count: break;
  }
  return m;
}

bool GlMeshes::Create() {
  for (int i = 0; i < static_cast<int>(ShapeMesh::Count) * kMeshDetailLevels; ++i) {
    MeshData d = BuildShapeMesh(static_cast<ShapeMesh>(i / kMeshDetailLevels), i % kMeshDetailLevels);
    Gpu& g = gpu_[i / kMeshDetailLevels][i % kMeshDetailLevels];
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(float)), d.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    for (unsigned a = 3; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    g.count = static_cast<int>(d.indices.size());
  }
  glBindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

void GlMeshes::Destroy() {
  for (auto& levels : gpu_)
    for (auto& g : levels) {
      if (g.ebo) glDeleteBuffers(1, &g.ebo);
      if (g.vbo) glDeleteBuffers(1, &g.vbo);
      if (g.vao) glDeleteVertexArrays(1, &g.vao);
      g = {};
    }
}

int GlMeshes::DrawInstanced(ShapeMesh shape, int detail, unsigned instances, int first, int count) const {
  detail = detail < 0 ? 0 : (detail >= kMeshDetailLevels ? kMeshDetailLevels - 1 : detail);
  const Gpu& g = gpu_[static_cast<int>(shape)][detail];
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  constexpr GLsizei stride = kInstanceFloats * sizeof(float);
  const size_t base = static_cast<size_t>(first) * stride;
  for (unsigned a = 0; a < 5; ++a)
    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
  glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, count);
  return g.count / 3 * count;
}

}  // namespace vk::frontend
