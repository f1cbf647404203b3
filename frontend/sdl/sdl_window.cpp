#include "sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <epoxy/glx.h>
#define PINYINRUN_GLX_PARTS 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace vk::frontend {

namespace {

// Mesa's software rasterizer starts a thread per core. Measured in a match race at
// 540 x 960, one thread holds 60 frames a second for about half the processor time
// fifteen spend waking each other, and two thirds of what two spend; a bigger window
// gets one per megapixel. A player's own setting is kept, and a hardware driver never
// reads it.
void LimitSoftwareRasterizerThreads(int width, int height) {
  if (std::getenv("LP_NUM_THREADS")) return;
  const long pixels = static_cast<long>(std::max(width, 1)) * std::max(height, 1);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = std::clamp(static_cast<int>((pixels + 999'999) / 1'000'000), 1, cores);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

// A swap on a software driver copies the whole window, however little of it changed;
// where the driver can copy a rectangle of the back buffer to the screen instead, the
// window does that and never swaps. A hardware driver swaps at no cost to the
// processor, in step with the display, and keeps swapping.
bool CanShowParts() {
#ifdef PINYINRUN_GLX_PARTS
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  const std::string name = renderer;
  const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("swrast") != std::string::npos;
  Display* display = glXGetCurrentDisplay();
  return software && display && glXGetCurrentDrawable() &&
         epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer");
#else
  return false;
#endif
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL falls back to drivers that draw into memory; a player would see nothing, so
  // they count as no display unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
    error = "no display (only the \"" + name + "\" video driver is available)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  int drawnWidth = options.width, drawnHeight = options.height;
  if (SDL_DisplayMode mode; options.fullscreen && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    drawnWidth = std::max(drawnWidth, mode.w);
    drawnHeight = std::max(drawnHeight, mode.h);
  }
  LimitSoftwareRasterizerThreads(drawnWidth, drawnHeight);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth lives in the renderer's own frame; a window with a depth buffer would keep a
  // software driver off its fast path for flat pictures.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    error = std::string("the window cannot be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_ || epoxy_gl_version() < 33) {
    error = "the display cannot give an OpenGL 3.3 context";
    Close();
    return false;
  }
  // Adaptive vsync first, then plain vsync; without either the loop paces itself.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  showsParts_ = CanShowParts();
  wholeNext_ = true;
  if (options.fullscreen) ToggleFullscreen();
  return true;
}

void SdlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) {
    // Tied to window_, so the subsystem is released once however often Close runs.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  window_ = nullptr;
}

void SdlWindow::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  // Desktop fullscreen covers the screen at its current resolution, without a mode change.
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::DrawableSize(int& w, int& h) const {
  // Without a window the size is 0 by 0, which ReadPixels takes as failure.
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void SdlWindow::Show(const std::vector<engine::Rect>& changed) {
  if (!window_) return;
  int w = 0, h = 0;
  DrawableSize(w, h);
  lastShown_.clear();
  if (!showsParts_) {
    SDL_GL_SwapWindow(window_);
    lastShown_.push_back({0, 0, static_cast<float>(w), static_cast<float>(h)});
    return;
  }
#ifdef PINYINRUN_GLX_PARTS
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  auto copy = [&](int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, 0, w);
    x1 = std::clamp(x1, 0, w);
    y0 = std::clamp(y0, 0, h);
    y1 = std::clamp(y1, 0, h);
    if (x1 <= x0 || y1 <= y0) return;
    // OpenGL counts rows from the bottom.
    glXCopySubBufferMESA(display, drawable, x0, h - y1, x1 - x0, y1 - y0);
    lastShown_.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                          static_cast<float>(y1 - y0)});
  };
  if (wholeNext_) {
    copy(0, 0, w, h);
    wholeNext_ = false;
    return;
  }
  for (const engine::Rect& r : changed)
    copy(static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.x + r.width)),
         static_cast<int>(std::ceil(r.y + r.height)));
#endif
}

bool SdlWindow::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const {
  DrawableSize(w, h);
  if (w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // OpenGL's first row is the bottom one.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * w * 4;
    uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
  return glGetError() == GL_NO_ERROR;
}

bool SdlWindow::SavePng(const std::string& file, std::string& error) const {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    error = "the frame cannot be read back";
    return false;
  }
  // ABGR8888 names the bits from the highest down, so in little-endian memory the bytes run R, G,
  // B, A as read. The surface borrows px, which must live until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = "cannot write " + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace vk::frontend
