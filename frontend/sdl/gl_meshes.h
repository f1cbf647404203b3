#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace vk::frontend {

// Unit shapes in the sizes game content is authored for: a box of side 1, a sphere of
// diameter 1, capsule and cylinder of height 2 and diameter 1, a 10 x 10 plane, a
// 1 x 1 quad facing -z.
enum class ShapeMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad, Count };

struct MeshData {
  std::vector<float> vertices;  // x y z nx ny nz u v
  std::vector<uint32_t> indices;
};

// Round shapes come in levels of detail: 0 is the finest, for a shape filling much of
// the view; a shape a few dozen pixels across looks the same with far fewer triangles.
constexpr int kMeshDetailLevels = 4;
MeshData BuildShapeMesh(ShapeMesh shape, int detail = 0);
// The level that suits a shape of this diameter on screen, in pixels.
int MeshDetailFor(float diameterPixels);
// Radius of the sphere around the unit shape, for culling and sizing on screen.
float ShapeBoundingRadius(ShapeMesh shape);
// Half the size of the box round the unit shape, along each of its axes.
engine::Vec3 ShapeHalfExtents(ShapeMesh shape);

// The GPU copy of every shape at every level, made once per context.
class GlMeshes {
 public:
  bool Create();
  void Destroy();
  // Floats per instance: the model matrix by columns, then the colour.
  static constexpr int kInstanceFloats = 20;
  // Draws `count` instances read from `instances` (a buffer of kInstanceFloats floats
  // each) from instance `first` on; answers the triangles drawn.
  int DrawInstanced(ShapeMesh shape, int detail, unsigned instances, int first, int count) const;

 private:
  struct Gpu {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;
  };
  Gpu gpu_[static_cast<int>(ShapeMesh::Count)][kMeshDetailLevels];
};

}  // namespace vk::frontend
