#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/world_shapes.h"
#include "sdl/gl_meshes.h"
#include "sdl/gl_program.h"
#include "sdl/gl_render_targets.h"
#include "sdl/gl_textures.h"

namespace vk::frontend {

// Draws one frame of the engine's scene: first the cameras that draw into textures,
// then every screen camera's view of the world shapes, 3D texts, sprites and particles
// in camera-depth order, then the interface (which shows those textures) from the same
// draw list the input system hit-tests.
class SceneRenderer {
 public:
  bool Create(const std::string& fontFile, std::string& error);
  void Destroy();
  void SetSpriteResolver(SpriteCache::Resolver r) { sprites_.SetResolver(std::move(r)); }
  // Draws into the game's area of drawableWidth x drawableHeight pixels, originX from
  // the window's left edge; the rest of a windowWidth-wide window is cleared to black.
  void Render(engine::Engine& engine, int drawableWidth, int drawableHeight, int originX = 0, int windowWidth = 0);
  // Triangles the last Render submitted (world shapes, quads and interface).
  int64_t TrianglesLastFrame() const { return triangles_; }

 private:
  int originX_ = 0;
  // What the world cameras may draw, gathered in one walk of the scene per frame.
  struct Drawables {
    std::vector<engine::MeshShape*> shapes;
    std::vector<engine::Text3D*> texts;
    std::vector<engine::SpriteRenderer*> sprites;
    std::vector<engine::ParticleSystem*> particles;
  };
  void Gather(engine::Scene& scene);
  // Into the current framebuffer of height h; a texture keeps the clear colour's alpha.
  void DrawWorld(engine::Camera& camera, int w, int h, bool toTexture = false);
  void DrawUi(engine::Scene& scene, int w, int h);
  // A screen-space rectangle (pixels, y down) with optional texture and UV window.
  void DrawQuad2D(const engine::Rect& r, engine::Color c, const GlTexture* tex, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1);
  void DrawRadial2D(const engine::Rect& r, engine::Color c, const GlTexture* tex, float amount, int origin,
                    bool clockwise);

  GlProgram world_, quad_;
  GlMeshes meshes_;
  SpriteCache sprites_;
  TextCache texts_;
  GlRenderTargets targets_;
  // The unit square, and a buffer for the fans of radial fills.
  unsigned quadVao_ = 0, quadVbo_ = 0, fanVao_ = 0, fanVbo_ = 0;
  // Linear sampling of the full-size level, for the interface.
  unsigned flatSampler_ = 0;
  Mat4 ortho_;
  Drawables drawables_;
  int64_t triangles_ = 0;
};

}  // namespace vk::frontend
