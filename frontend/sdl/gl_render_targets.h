#pragma once
#include <map>

#include "sdl/gl_textures.h"

namespace vk::engine {
class RenderTexture;
}

namespace vk::frontend {

// The GPU side of the engine's render textures: one framebuffer with a colour texture
// and a depth buffer per texture, made on first use and remade when its size changes.
// Targets not drawn into during a frame are dropped at its end.
class GlRenderTargets {
 public:
  ~GlRenderTargets() { Destroy(); }
  // Makes the texture's framebuffer current, with the viewport over all of it; false
  // (and the screen stays current) when the driver refuses one.
  bool Begin(const engine::RenderTexture& texture);
  // Back to the screen.
  void End();
  // The colour texture last drawn for `texture` (rows from the bottom), or nullptr.
  const GlTexture* Get(const engine::RenderTexture* texture) const;
  void EndFrame();
  void Destroy();

 private:
  struct Target {
    unsigned fbo = 0, depth = 0;
    GlTexture color;
    bool used = true;
  };
  static void Release(Target& t);
  std::map<const engine::RenderTexture*, Target> targets_;
};

}  // namespace vk::frontend
