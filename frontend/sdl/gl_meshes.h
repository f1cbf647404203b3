#pragma once
#include <cstdint>
#include <vector>

namespace vk::frontend {

// Unit shapes in the sizes game content is authored for: a box of side 1, a sphere of
// diameter 1, capsule and cylinder of height 2 and diameter 1, a 10 x 10 plane, a
// 1 x 1 quad facing -z.
enum class ShapeMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad, Count };

struct MeshData {
  std::vector<float> vertices;  // x y z nx ny nz u v
  std::vector<uint32_t> indices;
};

MeshData BuildShapeMesh(ShapeMesh shape);

// The GPU copy of every shape, made once per context.
class GlMeshes {
 public:
  bool Create();
  void Destroy();
  void Draw(ShapeMesh shape) const;

 private:
  struct Gpu {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;
  };
  Gpu gpu_[static_cast<int>(ShapeMesh::Count)];
};

}  // namespace vk::frontend
