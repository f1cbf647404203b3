#include "sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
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
  if (options.fullscreen) ToggleFullscreen();
  return true;
}

void SdlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  window_ = nullptr;
}

void SdlWindow::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void SdlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

bool SdlWindow::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const {
  DrawableSize(w, h);
  if (w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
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
