#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/world_shapes.h"
#include "sdl/camera_view.h"
#include "sdl/frame_damage.h"
#include "sdl/gl_frame.h"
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
  int64_t PixelsRedrawnLastFrame() const { return redrawnPixels_; }
  void RedrawWhole() {
    damage_.Invalidate();
    showWhole_ = true;
  }
  // Where the window keeps its picture between frames (it shows parts of it instead of
  // swapping), only what a frame drew again is handed over to it.
  void SetWindowKeepsPicture(bool keeps) {
    windowKeeps_ = keeps;
    showWhole_ = true;
  }
  // The window's rectangles (pixels, rows from the top) the last Render changed: all
  // of it, unless the window keeps its picture; none when nothing changed.
  const std::vector<engine::Rect>& ChangedLastFrame() const { return changed_; }
  // Pictures not drawn since `since` (seconds of real time) are let go.
  size_t DropPicturesDrawnBefore(double since) { return sprites_.DropDrawnBefore(since); }

 private:
  int originX_ = 0;
  // What the world cameras may draw, gathered in one walk of the scene per frame.
  struct Drawables {
    std::vector<engine::MeshShape*> shapes;
    std::vector<engine::Text3D*> texts;
    std::vector<engine::SpriteRenderer*> sprites;
    std::vector<engine::ParticleSystem*> particles;
    // In drawing order (by depth), as the engine's camera lists keep them.
    std::vector<engine::Camera*> textureCameras, screenCameras;
  };
  void Gather(engine::Scene& scene);
  // Into the current framebuffer of height h; a texture keeps the clear colour's alpha.
  // On screen, only the part inside `limit` is drawn.
  void DrawWorld(engine::Camera& camera, int w, int h, bool toTexture = false, const engine::Rect* limit = nullptr);
  // The interface's quads, pictures and sizes looked up, with what decides their pixels.
  void ResolveUi(engine::Scene& scene, int w, int h);
  // The resolved quads that reach into `limit`, drawn only there.
  void DrawUi(const engine::Rect& limit, int w, int h);
  void Scissor(const engine::Rect& screenRect, int h) const;
  // A shape's pixels: its sphere's, or, for a shape large on screen, its box's.
  static engine::Rect ShapeBounds(const engine::Camera& cam, const CameraView& view, const engine::MeshShape& shape);
  // The camera and everything it sees, as the frame's damage compares them.
  void DescribeView(const engine::Camera& cam, DamageView& view);
  // A 3D text's picture (nullptr when it has none) and its width and height in the world.
  engine::Vec2 Text3DSize(const engine::Text3D& text, const GlTexture*& texture);
  // The camera's shapes, culled, at their level of detail, in one draw per mesh and picture.
  // On screen, only those reaching into `limit`.
  void DrawShapes(const engine::Camera& cam, const CameraView& view, const engine::Rect* limit);
  // A screen-space rectangle (pixels, y down) with optional texture and UV window.
  void DrawQuad2D(const engine::Rect& r, engine::Color c, const GlTexture* tex, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1);
  // Picks the flat program for the fill and sets its colour and picture: a uniform
  // picture becomes its colour, and blending goes off for what covers wholly. Answers
  // the picture still to sample, or nullptr for a plain colour.
  const GlTexture* PrepareFill(const GlTexture* tex, engine::Color& c);
  void SetQuadMvp(const Mat4& mvp);
  void BeginQuads();
  // Hands the frame's `parts` (the whole of it when empty) to the window at originX,
  // clearing the bars beside it with the whole.
  void Present(int w, int h, int originX, int windowWidth, const std::vector<engine::Rect>& parts);
  void DrawRadial2D(const engine::Rect& r, engine::Color c, const GlTexture* tex, float amount, int origin,
                    bool clockwise);

  GlProgram world_, worldTex_, quadTex_, quadFill_, copy_;
  // One shape as the instanced draw reads it, with what groups it into a run.
  struct ShapeInstance {
    int mesh = 0, detail = 0;
    const GlTexture* texture = nullptr;
    float data[GlMeshes::kInstanceFloats];
  };
  std::vector<ShapeInstance> shapeRuns_;
  std::vector<float> instanceData_;
  unsigned instanceVbo_ = 0;
  GlFrame frame_;
  bool framed_ = false, frameRefused_ = false;
  // Whether this pass's depth has been cleared where it is drawn.
  bool depthCleared_ = false;
  // The flat programs' shared matrix, set on a program when it is next used.
  Mat4 quadMvp_;
  int mvpVersion_ = 0, texMvpSeen_ = -1, fillMvpSeen_ = -1;
  GlProgram* activeQuad_ = nullptr;
  bool blending_ = true;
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
  // One interface quad ready to draw; uv is the picture's window (x, y, width, height).
  struct UiQuad {
    engine::Rect rect;
    engine::Rect uv{0, 0, 1, 1};
    engine::Color color;
    const GlTexture* texture = nullptr;
    bool clipped = false;
    engine::Rect clip;
    bool radial = false, clockwise = false;
    float amount = 1;
    int origin = 0;
  };
  std::vector<UiQuad> uiQuads_;
  std::vector<DamageQuad> damageQuads_;
  uint64_t rawImageFrame_ = 0;
  FrameDamage damage_;
  int64_t triangles_ = 0, redrawnPixels_ = 0;
  bool windowKeeps_ = false, showWhole_ = true;
  int shownWidth_ = 0, shownHeight_ = 0, shownOriginX_ = 0, shownWindowWidth_ = 0;
  std::vector<engine::Rect> changed_;
};

}  // namespace vk::frontend
