#include "sdl/gl_program.h"

#include "sdl/gl_api.h"

namespace vk::frontend {

// Every shape of one mesh is drawn in one call: its place and colour come with each
// instance, since a software driver pays for every draw and every change of uniforms.
// Light is worked out at the corners and blended across: the shapes are small and matt,
// and a software driver shades every pixel itself.
const char* const kWorldVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
out vec4 vShade;
out vec2 vUv;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec3 n = normalize(mat3(model) * aNormal);
  float light = 0.45 + 0.6 * max(dot(n, -normalize(uLightDir)), 0.0);
  vShade = vec4(aColor.rgb * light, aColor.a);
  vUv = aUv;
  gl_Position = uViewProj * model * vec4(aPos, 1.0);
})";

const char* const kWorldFragmentShader = R"(#version 330 core
in vec4 vShade;
out vec4 fragColor;
void main() {
  fragColor = vShade;
})";

const char* const kTexturedWorldFragmentShader = R"(#version 330 core
in vec4 vShade;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = vShade * texture(uTex, vUv);
})";

// aPos runs over the unit square (or a fan inside it); the rectangle and the picture's
// window come as uniforms, so drawing a quad never rewrites a vertex buffer, which a
// software driver answers by finishing every draw still queued.
const char* const kQuadVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uMvp;
uniform vec4 uRect;
uniform vec4 uUvRect;
out vec2 vUv;
void main() {
  vUv = mix(uUvRect.xy, uUvRect.zw, aPos);
  gl_Position = uMvp * vec4(uRect.xy + aPos * uRect.zw, 0.0, 1.0);
})";

// The flat programs are straight-line, without branches or discards, the least a
// software driver can run for each pixel.
const char* const kTexturedQuadFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * uColor;
})";

const char* const kFillQuadFragmentShader = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = uColor;
})";

// A picture copied as it is: the kept frame handed to the window.
const char* const kCopyQuadFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv);
})";

namespace {
unsigned Compile(GLenum type, const char* src, std::string& error) {
  unsigned s = glCreateShader(type);
#ifdef __EMSCRIPTEN__
  // The same programs in OpenGL ES's dialect, which names its version otherwise and
  // wants a precision for floats in the fragment stage.
  std::string text = src;
  const std::string desktop = "#version 330 core\n";
  if (text.rfind(desktop, 0) == 0) text = "#version 300 es\nprecision highp float;\n" + text.substr(desktop.size());
  const char* source = text.c_str();
  glShaderSource(s, 1, &source, nullptr);
#else
  glShaderSource(s, 1, &src, nullptr);
#endif
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

bool GlProgram::Create(const char* vs, const char* fs, std::string& error) {
  unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  unsigned f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion and lives on until the program goes, so this is
  // right whether or not linking worked.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    Destroy();
    return false;
  }
  return true;
}

void GlProgram::Destroy() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  locations_.clear();
  seenNames_.clear();
}

int GlProgram::Location(const char* name) const {
  for (size_t i = 0; i < seenNames_.size(); ++i)
    if (seenNames_[i] == name) return locations_[i].second;
  for (size_t i = 0; i < locations_.size(); ++i)
    if (locations_[i].first == name) return locations_[i].second;
  seenNames_.push_back(name);
  locations_.emplace_back(name, glGetUniformLocation(id_, name));
  return locations_.back().second;
}

void GlProgram::Use() const { glUseProgram(id_); }
void GlProgram::SetMat4(const char* n, const Mat4& m) const { glUniformMatrix4fv(Location(n), 1, GL_FALSE, m.m); }
void GlProgram::SetVec4(const char* n, float x, float y, float z, float w) const {
  glUniform4f(Location(n), x, y, z, w);
}
void GlProgram::SetVec3(const char* n, engine::Vec3 v) const { glUniform3f(Location(n), v.x, v.y, v.z); }
void GlProgram::SetInt(const char* n, int v) const { glUniform1i(Location(n), v); }
void GlProgram::SetFloat(const char* n, float v) const { glUniform1f(Location(n), v); }

}  // namespace vk::frontend
