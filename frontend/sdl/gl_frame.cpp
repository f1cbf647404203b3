#include "sdl/gl_frame.h"

#include "sdl/gl_api.h"

namespace vk::frontend {

bool GlFrame::Begin(int w, int h, bool& fresh) {
  fresh = false;
  if (fbo_ && (w != width_ || h != height_)) Destroy();
  if (!fbo_) {
    fresh = true;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Stored in the window's own byte order, so handing the picture over is a copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, kFramePixelFormat, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    width_ = w;
    height_ = h;
    depthAttached_ = false;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Destroy();
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void GlFrame::UseDepth(bool on) {
  if (!fbo_ || on == depthAttached_) return;
  // Made when first wanted: a screen of flat pictures never needs it.
  if (on && !depth_) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, on ? depth_ : 0);
  depthAttached_ = on;
}

void GlFrame::Rebind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void GlFrame::Destroy() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (color_) glDeleteTextures(1, &color_);
  fbo_ = depth_ = color_ = 0;
  width_ = height_ = 0;
  depthAttached_ = false;
}

}  // namespace vk::frontend
