#pragma once
#include <string>
#include <utility>
#include <vector>

#include "sdl/gl_math.h"

namespace vk::frontend {

// One linked shader program and its uniform setters. Uniform locations are looked up
// once per name and kept, so a draw does not search the program for them.
class GlProgram {
 public:
  bool Create(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Destroy();
  void Use() const;
  void SetMat4(const char* name, const Mat4& m) const;
  void SetVec4(const char* name, float x, float y, float z, float w) const;
  void SetVec3(const char* name, engine::Vec3 v) const;
  void SetInt(const char* name, int v) const;
  void SetFloat(const char* name, float v) const;

 private:
  int Location(const char* name) const;
  unsigned id_ = 0;
  // Names are the renderer's string literals: compared by address first.
  mutable std::vector<std::pair<std::string, int>> locations_;
  mutable std::vector<const char*> seenNames_;
};

// Lit world shapes, drawn instanced: one directional light plus ambient, plain or
// textured.
extern const char* const kWorldVertexShader;
extern const char* const kWorldFragmentShader;
extern const char* const kTexturedWorldFragmentShader;
// Flat quads for the interface, sprites and 3D text: a tinted picture, a colour, or a
// picture copied unchanged.
extern const char* const kQuadVertexShader;
extern const char* const kTexturedQuadFragmentShader;
extern const char* const kFillQuadFragmentShader;
extern const char* const kCopyQuadFragmentShader;

}  // namespace vk::frontend
