#include "sdl/gl_render_targets.h"

#include "sdl/gl_api.h"

#include "engine/log.h"
#include "engine/render_texture.h"

namespace vk::frontend {

void GlRenderTargets::Release(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  if (t.color.id) glDeleteTextures(1, &t.color.id);
  t = Target{};
}

bool GlRenderTargets::Begin(const engine::RenderTexture& texture) {
  Target& t = targets_[&texture];
  t.used = true;
  const int w = texture.Width(), h = texture.Height();
  if (t.fbo && (t.color.width != w || t.color.height != h)) Release(t);
  if (!t.fbo) {
    glGenTextures(1, &t.color.id);
    glBindTexture(GL_TEXTURE_2D, t.color.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.color.width = w;
    t.color.height = h;
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      engine::Log::Error("render texture '" + texture.Name() + "': the driver refuses its framebuffer");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release(t);
      targets_.erase(&texture);
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, w, h);
  return true;
}

void GlRenderTargets::End() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

const GlTexture* GlRenderTargets::Get(const engine::RenderTexture* texture) const {
  auto it = targets_.find(texture);
  return it == targets_.end() || !it->second.color.id ? nullptr : &it->second.color;
}

void GlRenderTargets::EndFrame() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.used) {
      Release(it->second);
      it = targets_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

void GlRenderTargets::Destroy() {
  for (auto& [texture, t] : targets_) Release(t);
  targets_.clear();
}

}  // namespace vk::frontend
