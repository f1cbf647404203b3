#include "sdl/scene_renderer.h"

#include "sdl/frame_damage.h"

#include "sdl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>
#include <vector>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/rich_text.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_graphic.h"
#include "engine/world_shapes.h"

namespace vk::frontend {

using namespace vk::engine;

namespace {

ShapeMesh ToMesh(MeshShapeKind k) {
  switch (k) {
    case MeshShapeKind::Box: return ShapeMesh::Box;
    case MeshShapeKind::Sphere: return ShapeMesh::Sphere;
    case MeshShapeKind::Capsule: return ShapeMesh::Capsule;
    case MeshShapeKind::Cylinder: return ShapeMesh::Cylinder;
    case MeshShapeKind::Plane: return ShapeMesh::Plane;
    case MeshShapeKind::Quad: return ShapeMesh::Quad;
  }
  return ShapeMesh::Box;
}

// Where a block of size (tw, th) sits inside r for a 9-way anchor.
Rect Place(const Rect& r, float tw, float th, TextAnchor a) {
  // Anchors count row by row from the top left, so value 5 is column 2, row 1: right edge, middle
  // height. A block wider than r sticks out evenly when centred: 140 in a width of 100 starts 20
  // pixels to the left. Rounding puts the block on whole pixels, which keeps text texels aligned
  // with the screen.
  int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - tw) / 2 : r.x + r.width - tw;
  float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - th) / 2 : r.y + r.height - th;
  return {std::round(x), std::round(y), tw, th};
}

}  // namespace

const GlTexture* SceneRenderer::PrepareFill(const GlTexture* tex, Color& c) {
  if (tex && tex->uniform) {
    c = {c.r * tex->uniformColor.r, c.g * tex->uniformColor.g, c.b * tex->uniformColor.b, c.a * tex->uniformColor.a};
    tex = nullptr;
  }
  const bool blend = c.a < 0.999f || (tex && !tex->opaque);
  if (blend != blending_) {
    if (blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    blending_ = blend;
  }
  GlProgram& program = tex ? quadTex_ : quadFill_;
  if (&program != activeQuad_) {
    program.Use();
    activeQuad_ = &program;
  }
  int& seen = tex ? texMvpSeen_ : fillMvpSeen_;
  if (seen != mvpVersion_) {
    program.SetMat4("uMvp", quadMvp_);
    seen = mvpVersion_;
  }
  program.SetVec4("uColor", c.r, c.g, c.b, c.a);
  if (tex) glBindTexture(GL_TEXTURE_2D, tex->id);
  return tex;
}

void SceneRenderer::SetQuadMvp(const Mat4& mvp) {
  quadMvp_ = mvp;
  ++mvpVersion_;
}

void SceneRenderer::BeginQuads() {
  activeQuad_ = nullptr;
  blending_ = true;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(quadVao_);
}

bool SceneRenderer::Create(const std::string& fontFile, std::string& error) {
  if (!world_.Create(kWorldVertexShader, kWorldFragmentShader, error)) return false;
  if (!worldTex_.Create(kWorldVertexShader, kTexturedWorldFragmentShader, error)) return false;
  if (!quadTex_.Create(kQuadVertexShader, kTexturedQuadFragmentShader, error)) return false;
  if (!quadFill_.Create(kQuadVertexShader, kFillQuadFragmentShader, error)) return false;
  if (!copy_.Create(kQuadVertexShader, kCopyQuadFragmentShader, error)) return false;
  if (!meshes_.Create()) {
    error = "the shape meshes cannot be uploaded";
    return false;
  }
  if (!texts_.Open(fontFile, error)) return false;
  for (GlProgram* p : {&quadTex_, &copy_}) {
    p->Use();
    p->SetInt("uTex", 0);
  }
  worldTex_.Use();
  worldTex_.SetInt("uTex", 0);
  glGenBuffers(1, &instanceVbo_);
  const float unit[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(0));
  glGenVertexArrays(1, &fanVao_);
  glBindVertexArray(fanVao_);
  glGenBuffers(1, &fanVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, fanVbo_);
  glBufferData(GL_ARRAY_BUFFER, 2 * 64 * sizeof(float), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(0));
  glBindVertexArray(0);
  // The interface draws its pictures at about the size they were shrunk to when loaded,
  // so it samples the full-size level alone: choosing a level for every pixel is dear in
  // a software driver and buys nothing there.
  glGenSamplers(1, &flatSampler_);
  glSamplerParameteri(flatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(flatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(flatSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(flatSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void SceneRenderer::Destroy() {
  targets_.Destroy();
  texts_.Close();
  sprites_.Clear();
  meshes_.Destroy();
  frame_.Destroy();
  world_.Destroy();
  worldTex_.Destroy();
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  instanceVbo_ = 0;
  quadTex_.Destroy();
  quadFill_.Destroy();
  copy_.Destroy();
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  if (fanVbo_) glDeleteBuffers(1, &fanVbo_);
  if (fanVao_) glDeleteVertexArrays(1, &fanVao_);
  quadVbo_ = quadVao_ = fanVbo_ = fanVao_ = 0;
  if (flatSampler_) glDeleteSamplers(1, &flatSampler_);
  flatSampler_ = 0;
}

void SceneRenderer::Render(Engine& engine, int w, int h, int originX, int windowWidth) {
  Scene& scene = engine.GetScene();
  triangles_ = 0;
  // Pictures are authored for the 1080 x 1920 canvas; a smaller window never draws them
  // at full size.
  sprites_.SetDrawScale(std::max(static_cast<float>(w) / 1080.0f, static_cast<float>(h) / 1920.0f));
  sprites_.BeginFrame(engine.GetClock().realtimeSinceStartup);
  Gather(scene);
  // Cameras drawing into a texture go first: the interface below shows what they drew.
  for (Camera* cam : drawables_.textureCameras) {
    const RenderTexture& target = *cam->targetTexture;
    if (!targets_.Begin(target)) continue;
    DrawWorld(*cam, target.Width(), target.Height(), true);
  }
  targets_.End();
  glDisable(GL_SCISSOR_TEST);
  bool fresh = false;
  framed_ = frame_.Begin(w, h, fresh);
  if (!framed_ && !frameRefused_) {
    frameRefused_ = true;
    engine::Log::Error("the driver refuses an offscreen frame: the window is drawn without depth");
  }
  if (fresh || !framed_) damage_.Invalidate();
  originX_ = framed_ ? 0 : originX;
  ResolveUi(scene, w, h);
  const std::vector<Camera*>& cameras = drawables_.screenCameras;
  std::vector<DamageView> views;
  for (Camera* cam : cameras) {
    DamageView v;
    DescribeView(*cam, v);
    views.push_back(std::move(v));
  }
  // The kept frame is drawn again only where something changed.
  const Vec2 screen{static_cast<float>(w), static_cast<float>(h)};
  const std::vector<Rect> redraw = damage_.Compare(screen, damageQuads_, views);
  if (!framed_) {
    // Drawn straight into the window: the bars beside the game's area are cleared too.
    glViewport(0, 0, std::max(w + originX, windowWidth), h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  redrawnPixels_ = 0;
  for (const Rect& r : redraw) {
    redrawnPixels_ += static_cast<int64_t>(r.width * r.height);
    glViewport(originX_, 0, w, h);
    glEnable(GL_SCISSOR_TEST);
    Scissor(r, h);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    depthCleared_ = !framed_ || frame_.DepthAttached();
    // Under opaque interface the world would be drawn for nothing.
    if (!damage_.Covered(r))
      for (Camera* cam : cameras) DrawWorld(*cam, w, h, false, &r);
    // Every change of attachments makes the driver start its work anew: the depth buffer
    // stays on for the interface unless an opaque picture there draws faster without it.
    if (framed_ && std::any_of(damageQuads_.begin(), damageQuads_.end(), [&](const DamageQuad& q) {
          return q.opaque && q.textured && engine::Overlaps(q.bounds, r);
        }))
      frame_.UseDepth(false);
    DrawUi(r, w, h);
  }
  const int full = std::max(w + originX, windowWidth);
  if (w != shownWidth_ || h != shownHeight_ || originX != shownOriginX_ || full != shownWindowWidth_) showWhole_ = true;
  shownWidth_ = w;
  shownHeight_ = h;
  shownOriginX_ = originX;
  shownWindowWidth_ = full;
  changed_.clear();
  if (!framed_ || !windowKeeps_ || showWhole_) {
    // Drawn straight into the window, or swapped into a picture of unknown age: the
    // window is handed the whole frame.
    if (framed_) Present(w, h, originX, windowWidth, {});
    changed_.push_back({0, 0, static_cast<float>(full), static_cast<float>(h)});
    showWhole_ = false;
  } else if (!redraw.empty()) {
    Present(w, h, originX, windowWidth, redraw);
    for (const Rect& r : redraw) changed_.push_back({r.x + static_cast<float>(originX), r.y, r.width, r.height});
  }
  texts_.EndFrame();
  sprites_.EndFrame();
  targets_.EndFrame();
}

void SceneRenderer::Present(int w, int h, int originX, int windowWidth, const std::vector<Rect>& parts) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const int full = std::max(w + originX, windowWidth);
  glViewport(0, 0, full, h);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  if (parts.empty() && full > w) {
    // What lies beside the game's area stays as bars.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  copy_.Use();
  activeQuad_ = nullptr;
  copy_.SetMat4("uMvp", Orthographic(0, static_cast<float>(full), static_cast<float>(h), 0, -1, 1));
  copy_.SetVec4("uRect", static_cast<float>(originX), 0, static_cast<float>(w), static_cast<float>(h));
  // The frame's rows run from the bottom.
  copy_.SetVec4("uUvRect", 0, 1, 1, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frame_.ColorTexture());
  glBindVertexArray(quadVao_);
  if (parts.empty()) {
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  } else {
    // The window's own picture stays as it was outside what changed.
    glEnable(GL_SCISSOR_TEST);
    for (const Rect& r : parts) {
      Scissor({r.x + static_cast<float>(originX), r.y, r.width, r.height}, h);
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(0);
  glEnable(GL_BLEND);
}

void SceneRenderer::Gather(Scene& scene) {
  Drawables& d = drawables_;
  d.shapes.clear();
  d.texts.clear();
  d.sprites.clear();
  d.particles.clear();
  d.textureCameras.clear();
  d.screenCameras.clear();
  // One walk of the scene a frame finds the cameras too.
  scene.ForEachObject([&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    for (auto& c : o.Components()) {
      if (!c->Enabled()) continue;
      if (auto* m = dynamic_cast<MeshShape*>(c.get())) d.shapes.push_back(m);
      else if (auto* t = dynamic_cast<Text3D*>(c.get())) d.texts.push_back(t);
      else if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) d.sprites.push_back(s);
      else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) d.particles.push_back(p);
      else if (auto* cam = dynamic_cast<Camera*>(c.get()))
        (cam->targetTexture ? d.textureCameras : d.screenCameras).push_back(cam);
    }
  });
  for (auto* list : {&d.textureCameras, &d.screenCameras})
    std::stable_sort(list->begin(), list->end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

namespace {

// The six planes of a view-projection's frustum, (a, b, c, d) with a·x + b·y + c·z + d >= 0 inside.
struct Frustum {
  float plane[6][4];
  explicit Frustum(const Mat4& m) {
    for (int i = 0; i < 3; ++i)
      for (int sign = 0; sign < 2; ++sign) {
        float* p = plane[i * 2 + sign];
        const float s = sign ? -1.0f : 1.0f;
        for (int k = 0; k < 4; ++k) p[k] = m.At(3, k) + s * m.At(i, k);
        float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (n > 0)
          for (float& v : std::span(p, 4)) v /= n;
      }
  }
  bool SphereOutside(Vec3 c, float r) const {
    for (const auto& p : plane)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return true;
    return false;
  }
};

}  // namespace

void SceneRenderer::DrawWorld(Camera& cam, int w, int h, bool toTexture, const Rect* limit) {
  Rect px = cam.PixelRect();
  int vx = (toTexture ? 0 : originX_) + static_cast<int>(px.x), vw = static_cast<int>(px.width), vh = static_cast<int>(px.height);
  int vy = h - static_cast<int>(px.y) - vh;  // OpenGL counts rows from the bottom
  if (vw <= 0 || vh <= 0) return;
  const Rect drawn = limit ? engine::Intersect(px, *limit) : px;
  if (engine::IsEmpty(drawn)) return;
  auto seen = [&](const Component* c) { return cam.SeesLayer(c->Owner().Layer()); };
  // A camera with no shapes draws flat pictures over a cleared depth, which no depth
  // test can change: it draws without depth, on the software driver's fast path.
  const bool depth = toTexture || cam.clearFlags == CameraClearFlags::Nothing ||
                     std::any_of(drawables_.shapes.begin(), drawables_.shapes.end(), seen);
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  if (toTexture) glScissor(vx, vy, vw, vh);
  else Scissor(drawn, h);
  if (!toTexture && framed_) {
    frame_.UseDepth(depth);
    // The frame's depth starts cleared for the first camera that tests it.
    if (depth && !depthCleared_ && cam.clearFlags == CameraClearFlags::Nothing) glClear(GL_DEPTH_BUFFER_BIT);
    if (depth) depthCleared_ = true;
  }
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, toTexture && cam.clearFlags == CameraClearFlags::SolidColor ? c.a : 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  (void)w;
  const Transform& ct = cam.Owner().GetTransform();
  const CameraView cv = ViewOf(cam);
  const Mat4& viewProj = cv.viewProj;
  const float pixelsPerUnit = cv.pixelsPerUnit;
  std::vector<Text3D*> texts;
  std::vector<SpriteRenderer*> sprites;
  std::vector<ParticleSystem*> particles;
  for (Text3D* t : drawables_.texts)
    if (seen(t)) texts.push_back(t);
  for (SpriteRenderer* s : drawables_.sprites)
    if (seen(s)) sprites.push_back(s);
  for (ParticleSystem* p : drawables_.particles)
    if (seen(p)) particles.push_back(p);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  activeQuad_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  DrawShapes(cam, cv, toTexture ? nullptr : limit);
  glDisable(GL_CULL_FACE);

  // Letters, sprites and particles are flat and blended; they test depth but do not
  // write it, so letters lying on a tile are not hidden by each other.
  if (!depth) glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  BeginQuads();
  auto drawWorldQuad = [&](const Mat4& model, Color c, const GlTexture* tex) {
    SetQuadMvp(viewProj * model);
    GlProgram& program = PrepareFill(tex, c) ? quadTex_ : quadFill_;
    // A unit quad round the origin, the picture upright.
    program.SetVec4("uRect", -0.5f, -0.5f, 1, 1);
    program.SetVec4("uUvRect", 0, 1, 1, 0);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    triangles_ += 2;
  };
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  for (SpriteRenderer* s : sprites) {
    const GlTexture* tex = sprites_.Get(s->sprite, true);
    if (!tex) continue;
    const Transform& t = s->Owner().GetTransform();
    Vec3 size = Scale(t.LossyScale(), {tex->width / 100.0f * (s->flipX ? -1.f : 1.f),
                                       tex->height / 100.0f * (s->flipY ? -1.f : 1.f), 1});
    // Drawn no smaller than kept, a picture needs none of its smaller levels, and a
    // software driver then samples one level rather than choosing for every pixel.
    const float distance = cam.orthographic ? 1.0f : std::max(Length(t.Position() - ct.Position()), 1e-3f);
    const bool enlarged = std::fabs(size.x) * pixelsPerUnit / distance >= 0.9f * static_cast<float>(tex->texelsWide);
    if (enlarged) glBindSampler(0, flatSampler_);
    drawWorldQuad(Trs(t.Position(), t.Rotation(), size), s->color, tex);
    if (enlarged) glBindSampler(0, 0);
  }
  for (Text3D* tx : texts) {
    const GlTexture* tex = nullptr;
    const Vec2 size = Text3DSize(*tx, tex);
    if (!tex) continue;
    const Transform& t = tx->Owner().GetTransform();
    const float wWorld = size.x, hWorld = size.y;
    int col = static_cast<int>(tx->alignment) % 3, row = static_cast<int>(tx->alignment) / 3;
    Vec3 offset{col == 0 ? wWorld / 2 : col == 2 ? -wWorld / 2 : 0, row == 0 ? -hWorld / 2 : row == 2 ? hWorld / 2 : 0, 0};
    Mat4 model = Trs(t.Position(), t.Rotation(), t.LossyScale()) * Translation(offset) * ScaleMatrix({wWorld, hWorld, 1});
    drawWorldQuad(model, tx->color, tex);
  }
  for (ParticleSystem* p : particles) {
    for (const Particle& pt : p->Particles()) {
      Color c = pt.color;
      c.a *= 1.0f - std::clamp(pt.age / std::max(pt.lifetime, 0.001f), 0.0f, 1.0f);
      drawWorldQuad(Trs(pt.position, ct.Rotation(), {pt.size, pt.size, 1}), c, nullptr);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBindVertexArray(0);
}

Vec2 SceneRenderer::Text3DSize(const Text3D& tx, const GlTexture*& tex) {
  // Rendered large and scaled down, so letters stay sharp close to the camera.
  constexpr int kPixels = 96;
  tex = texts_.Get(tx.text, kPixels, 0);
  if (!tex || tex->height == 0) {
    tex = nullptr;
    return {0, 0};
  }
  const float h = tx.fontSize * static_cast<float>(tex->height) / kPixels * Text3D::EmPerFontSize;
  return {h * static_cast<float>(tex->width) / static_cast<float>(tex->height), h};
}

void SceneRenderer::DrawShapes(const Camera& cam, const CameraView& view, const Rect* limit) {
  const Mat4& viewProj = view.viewProj;
  const float pixelsPerUnit = view.pixelsPerUnit;
  const Frustum frustum(viewProj);
  const Vec3 eye = cam.Owner().GetTransform().Position();
  shapeRuns_.clear();
  for (MeshShape* m : drawables_.shapes) {
    if (!cam.SeesLayer(m->Owner().Layer())) continue;
    const Transform& t = m->Owner().GetTransform();
    const ShapeMesh mesh = ToMesh(m->shape);
    const Vec3 pos = t.Position(), scale = t.LossyScale();
    const float radius = ShapeBoundingRadius(mesh) *
                         std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // Shapes wholly outside the view cost nothing.
    if (frustum.SphereOutside(pos, radius)) continue;
    // Nor do shapes outside the part of the frame drawn again.
    if (limit && !engine::Overlaps(ShapeBounds(cam, view, *m), *limit)) continue;
    const float distance = cam.orthographic ? 1.0f : std::max(Length(pos - eye), 1e-3f);
    ShapeInstance s;
    s.mesh = static_cast<int>(mesh);
    s.detail = MeshDetailFor(2 * radius * pixelsPerUnit / distance);
    s.texture = m->texture.empty() ? nullptr : sprites_.Get(m->texture, true);
    const Mat4 model = Trs(pos, t.Rotation(), scale);
    std::copy(std::begin(model.m), std::end(model.m), s.data);
    const float color[4] = {m->color.r, m->color.g, m->color.b, m->color.a};
    std::copy(std::begin(color), std::end(color), s.data + 16);
    shapeRuns_.push_back(s);
  }
  if (shapeRuns_.empty()) return;
  // Opaque shapes behind a depth test look the same in any order: one run per mesh,
  // level and picture.
  std::stable_sort(shapeRuns_.begin(), shapeRuns_.end(), [](const ShapeInstance& a, const ShapeInstance& b) {
    const unsigned ta = a.texture ? a.texture->id : 0, tb = b.texture ? b.texture->id : 0;
    return std::tie(ta, a.mesh, a.detail) < std::tie(tb, b.mesh, b.detail);
  });
  instanceData_.clear();
  for (const ShapeInstance& s : shapeRuns_) instanceData_.insert(instanceData_.end(), std::begin(s.data), std::end(s.data));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Fresh storage each time, so the driver need not wait for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
  const Vec3 light = Normalize(Vec3{0.4f, -1.0f, 0.6f});
  for (GlProgram* p : {&world_, &worldTex_}) {
    p->Use();
    p->SetMat4("uViewProj", viewProj);
    p->SetVec3("uLightDir", light);
  }
  const GlProgram* current = &worldTex_;
  for (size_t first = 0; first < shapeRuns_.size();) {
    const ShapeInstance& s = shapeRuns_[first];
    size_t end = first + 1;
    while (end < shapeRuns_.size() && shapeRuns_[end].texture == s.texture && shapeRuns_[end].mesh == s.mesh &&
           shapeRuns_[end].detail == s.detail)
      ++end;
    const GlProgram* wanted = s.texture ? &worldTex_ : &world_;
    if (wanted != current) {
      wanted->Use();
      current = wanted;
    }
    if (s.texture) glBindTexture(GL_TEXTURE_2D, s.texture->id);
    triangles_ += meshes_.DrawInstanced(static_cast<ShapeMesh>(s.mesh), s.detail, instanceVbo_, static_cast<int>(first),
                                        static_cast<int>(end - first));
    first = end;
  }
}

void SceneRenderer::DrawQuad2D(const Rect& r, Color c, const GlTexture* tex, float u0, float v0, float u1, float v1) {
  GlProgram& program = PrepareFill(tex, c) ? quadTex_ : quadFill_;
  program.SetVec4("uRect", r.x, r.y, r.width, r.height);
  program.SetVec4("uUvRect", u0, v0, u1, v1);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  triangles_ += 2;
}

void SceneRenderer::DrawRadial2D(const Rect& r, Color c, const GlTexture* tex, float amount, int origin,
                                 bool clockwise) {
  // A fan from the centre, swept from the origin side; enough segments for a smooth
  // clock-like countdown.
  constexpr int kSegments = 30;
  float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const float startAngles[4] = {90, 0, -90, 180};  // bottom, right, top, left (y down)
  float start = startAngles[std::clamp(origin, 0, 3)] * kDeg2Rad;
  float sweep = 2 * 3.14159265f * amount * (clockwise ? -1.f : 1.f);
  // Fan points are places inside the rectangle (0 to 1 each way), which are also where
  // the picture is sampled.
  std::vector<float> v = {0.5f, 0.5f};
  for (int i = 0; i <= kSegments; ++i) {
    float a = start + sweep * static_cast<float>(i) / kSegments;
    // Project the direction onto the rectangle's border so the fill covers corners.
    float dx = std::cos(a), dy = std::sin(a);
    float s = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
    float px = cx + dx * s * r.width / 2, py = cy + dy * s * r.height / 2;
    v.insert(v.end(), {(px - r.x) / r.width, (py - r.y) / r.height});
  }
  GlProgram& program = PrepareFill(tex, c) ? quadTex_ : quadFill_;
  program.SetVec4("uRect", r.x, r.y, r.width, r.height);
  program.SetVec4("uUvRect", 0, 0, 1, 1);
  glBindVertexArray(fanVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fanVbo_);
  // Fresh storage each time, so the driver need not wait for the last fan to be drawn.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(v.size() / 2));
  glBindVertexArray(quadVao_);
  triangles_ += static_cast<int64_t>(v.size() / 2) - 2;
}

void SceneRenderer::ResolveUi(Scene& scene, int w, int h) {
  UiDrawList list = BuildUiDrawList(scene, {static_cast<float>(w), static_cast<float>(h)});
  uiQuads_.clear();
  damageQuads_.clear();
  ++rawImageFrame_;
  for (const UiDrawItem& item : list.items) {
    if (item.alpha <= 0.003f) continue;
    UiQuad q;
    q.clipped = item.clipped;
    q.clip = item.clipRect;
    q.color = item.color;
    q.color.a = item.alpha;
    SignatureMix content;
    Component* g = scene.GetComponent(item.graphic);
    if (item.kind == UiItemKind::RawImage) {
      auto* raw = dynamic_cast<RawImage*>(g);
      q.texture = raw ? targets_.Get(raw->texture.get()) : nullptr;
      if (!q.texture) continue;
      q.rect = item.screenRect;
      // The framebuffer's rows run from the bottom.
      q.uv = {0, 1, 1, -1};
      // Its camera draws it again every frame.
      content.Int(reinterpret_cast<intptr_t>(raw)).Int(static_cast<int64_t>(rawImageFrame_));
    } else if (item.kind == UiItemKind::Image) {
      auto* img = dynamic_cast<Image*>(g);
      if (!img) continue;
      q.texture = img->sprite.empty() ? nullptr : sprites_.Get(img->sprite);
      content.Text(img->sprite);
      Rect r = item.screenRect;
      if (q.texture && img->preserveAspect && q.texture->height > 0) {
        float ar = static_cast<float>(q.texture->width) / q.texture->height;
        float rw = std::min(r.width, r.height * ar), rh = rw / ar;
        r = {r.x + (r.width - rw) / 2, r.y + (r.height - rh) / 2, rw, rh};
      }
      q.rect = r;
      const float fill = img->FillAmount();
      if (img->type == ImageType::Filled && fill < 1) {
        if (fill <= 0) continue;
        if (img->fillMethod == FillMethod::Horizontal) {
          const float fw = r.width * fill;
          if (img->fillOrigin == 0) {
            q.rect = {r.x, r.y, fw, r.height};
            q.uv = {0, 0, fill, 1};
          } else {
            q.rect = {r.x + r.width - fw, r.y, fw, r.height};
            q.uv = {1 - fill, 0, fill, 1};
          }
        } else if (img->fillMethod == FillMethod::Vertical) {
          const float fh = r.height * fill;
          if (img->fillOrigin == 0) {
            q.rect = {r.x, r.y + r.height - fh, r.width, fh};
            q.uv = {0, 1 - fill, 1, fill};
          } else {
            q.rect = {r.x, r.y, r.width, fh};
            q.uv = {0, 0, 1, fill};
          }
        } else {
          q.radial = true;
          q.amount = fill;
          q.origin = img->fillOrigin;
          q.clockwise = img->fillClockwise;
        }
      }
    } else {
      auto* txt = dynamic_cast<Text*>(g);
      if (!txt || txt->text.empty()) continue;
      const int px = std::max(1, static_cast<int>(std::lround(txt->fontSize * item.pixelScale.y)));
      const int wrap =
          txt->horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, static_cast<int>(item.screenRect.width)) : 0;
      const int align = static_cast<int>(txt->alignment) % 3;
      const bool marked = txt->richText && txt->text.find('<') != std::string::npos;
      const auto runs = marked ? engine::ParseRichText(txt->text) : std::vector<engine::TextRun>{};
      if (engine::HasStyledRuns(runs)) {
        // Each run carries its own colour, the text's own where it has none; the quad
        // only fades it.
        std::vector<TextCache::Run> styled;
        const Color base{q.color.r, q.color.g, q.color.b, 1};
        for (const auto& run : runs) {
          const int runPx = run.size ? std::max(1, static_cast<int>(std::lround(*run.size * item.pixelScale.y))) : px;
          styled.push_back({run.text, run.color ? Color{run.color->r, run.color->g, run.color->b, 1} : base, runPx});
        }
        q.texture = texts_.GetRuns(styled, wrap, align);
        q.color = Color{1, 1, 1, q.color.a};
      } else {
        q.texture = texts_.Get(marked ? engine::PlainText(txt->text) : txt->text, px, wrap, align);
      }
      if (!q.texture) continue;
      content.Text(txt->text).Int(px).Int(wrap).Int(align);
      q.rect = Place(item.screenRect, static_cast<float>(q.texture->width), static_cast<float>(q.texture->height),
                     txt->alignment);
    }
    DamageQuad d;
    d.bounds = q.clipped ? engine::Intersect(q.rect, q.clip) : q.rect;
    if (engine::IsEmpty(d.bounds)) continue;
    d.signature = content.Int(static_cast<int64_t>(item.kind))
                      .Rect(q.rect)
                      .Float(q.uv.x).Float(q.uv.y).Float(q.uv.width).Float(q.uv.height)
                      .Color(q.color)
                      .Int(q.radial).Float(q.amount).Int(q.origin).Int(q.clockwise)
                      .Int(q.clipped).Rect(q.clip)
                      .value;
    const float alpha = q.color.a * (q.texture && q.texture->uniform ? q.texture->uniformColor.a : 1.0f);
    d.opaque = !q.radial && alpha >= 0.999f && (!q.texture || q.texture->opaque || q.texture->uniform);
    d.cover = q.rect;
    d.textured = q.texture && !q.texture->uniform;
    uiQuads_.push_back(q);
    damageQuads_.push_back(d);
  }
}

void SceneRenderer::DrawUi(const Rect& limit, int w, int h) {
  glViewport(originX_, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  BeginQuads();
  SetQuadMvp(Orthographic(0, static_cast<float>(w), static_cast<float>(h), 0, -1, 1));
  glBindSampler(0, flatSampler_);
  glEnable(GL_SCISSOR_TEST);
  for (size_t i = 0; i < uiQuads_.size(); ++i) {
    const UiQuad& q = uiQuads_[i];
    if (!engine::Overlaps(damageQuads_[i].bounds, limit)) continue;
    const Rect scissor = q.clipped ? engine::Intersect(limit, q.clip) : limit;
    Scissor(scissor, h);
    if (q.radial) DrawRadial2D(q.rect, q.color, q.texture, q.amount, q.origin, q.clockwise);
    else DrawQuad2D(q.rect, q.color, q.texture, q.uv.x, q.uv.y, q.uv.x + q.uv.width, q.uv.y + q.uv.height);
  }
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

void SceneRenderer::Scissor(const Rect& r, int h) const {
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
  // OpenGL counts rows from the bottom.
  glScissor(originX_ + x0, h - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

Rect SceneRenderer::ShapeBounds(const Camera& cam, const CameraView& view, const MeshShape& shape) {
  const Transform& t = shape.Owner().GetTransform();
  const ShapeMesh mesh = ToMesh(shape.shape);
  const Vec3 pos = t.Position(), scale = t.LossyScale();
  const float radius = ShapeBoundingRadius(mesh) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const Rect sphere = ScreenBounds(cam, view, pos, radius);
  // A sphere round a long or flat shape reaches far past it; for what is small on
  // screen the difference is too little to be worth the corners.
  constexpr float kRefineFrom = 64;
  if (sphere.width < kRefineFrom && sphere.height < kRefineFrom) return sphere;
  return engine::Intersect(sphere, ScreenBoxBounds(cam, view, Trs(pos, t.Rotation(), scale), ShapeHalfExtents(mesh)));
}


void SceneRenderer::DescribeView(const Camera& cam, DamageView& v) {
  v.camera = &cam;
  v.rect = cam.PixelRect();
  v.parts.clear();
  SignatureMix camera;
  const Transform& ct = cam.Owner().GetTransform();
  const engine::Quat cr = ct.Rotation();
  camera.Vec3(ct.Position()).Float(cr.x).Float(cr.y).Float(cr.z).Float(cr.w);
  camera.Int(static_cast<int>(cam.clearFlags)).Color(cam.backgroundColor).Int(cam.orthographic);
  camera.Float(cam.orthographicSize).Float(cam.fieldOfView).Float(cam.nearClipPlane).Float(cam.farClipPlane);
  camera.Rect(v.rect).Int(static_cast<int64_t>(cam.cullingMask));
  v.cameraSignature = camera.value;
  v.clears = cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox;
  v.paints = v.clears;
  const CameraView view = ViewOf(cam);
  // Each thing seen is a part: what decides its pixels, and where on screen it can be.
  // A shape's bounds come from its box, the others' from their sphere.
  auto part = [&](const Component& c, float radius, const SignatureMix& looks, const MeshShape* shape = nullptr) {
    const Transform& t = c.Owner().GetTransform();
    const engine::Quat r = t.Rotation();
    const Vec3 scale = t.LossyScale();
    SignatureMix mix;
    mix.Vec3(t.Position()).Float(r.x).Float(r.y).Float(r.z).Float(r.w).Vec3(scale).Int(static_cast<int64_t>(looks.value));
    DamageQuad q;
    q.signature = mix.value;
    q.bounds = shape ? ShapeBounds(cam, view, *shape)
                     : ScreenBounds(cam, view, t.Position(),
                                    radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}));
    v.parts.push_back(q);
    v.paints = true;
  };
  for (const MeshShape* m : drawables_.shapes)
    if (cam.SeesLayer(m->Owner().Layer()))
      part(*m, 0, SignatureMix().Int(static_cast<int>(m->shape)).Color(m->color).Text(m->texture), m);
  for (const SpriteRenderer* sp : drawables_.sprites)
    if (cam.SeesLayer(sp->Owner().Layer())) {
      const GlTexture* tex = sprites_.Get(sp->sprite, true);
      const float radius = tex ? 0.5f * std::hypot(tex->width / 100.0f, tex->height / 100.0f) : 0.0f;
      part(*sp, radius,
           SignatureMix().Text(sp->sprite).Color(sp->color).Int(sp->flipX).Int(sp->flipY).Int(sp->sortingOrder));
    }
  for (const Text3D* tx : drawables_.texts)
    if (cam.SeesLayer(tx->Owner().Layer())) {
      const GlTexture* tex = nullptr;
      const Vec2 size = Text3DSize(*tx, tex);
      // Its anchor may sit at a corner: the whole diagonal reaches round it.
      const float radius = std::hypot(size.x, size.y);
      part(*tx, radius,
           SignatureMix().Text(tx->text).Float(tx->fontSize).Int(static_cast<int>(tx->alignment)).Color(tx->color));
    }
  for (const ParticleSystem* ps : drawables_.particles)
    if (cam.SeesLayer(ps->Owner().Layer())) {
      DamageQuad q;
      SignatureMix mix;
      bool any = false;
      for (const Particle& pt : ps->Particles()) {
        mix.Vec3(pt.position).Float(pt.size).Color(pt.color).Float(pt.age).Float(pt.lifetime);
        const Rect b = ScreenBounds(cam, view, pt.position, pt.size);
        q.bounds = any ? engine::Union(q.bounds, b) : b;
        any = true;
      }
      mix.Int(static_cast<int64_t>(ps->Particles().size()));
      q.signature = mix.value;
      if (any) v.parts.push_back(q);
      v.paints = true;
    }
  SignatureMix whole;
  whole.Int(static_cast<int64_t>(v.cameraSignature));
  for (const DamageQuad& q : v.parts) whole.Int(static_cast<int64_t>(q.signature)).Rect(q.bounds);
  v.signature = whole.value;
}

}  // namespace vk::frontend
