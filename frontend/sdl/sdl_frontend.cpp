#include "sdl/sdl_frontend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input_system.h"
#include "engine/screen.h"
#include "sdl/font_lookup.h"

namespace vk::frontend {

SdlFrontend::~SdlFrontend() { Close(); }

bool SdlFrontend::Open(engine::Engine& engine, const SdlFrontendOptions& options, std::string& error) {
  engine_ = &engine;
  auto font = FindFontFile(options.fontFamily, "zh-cn");
  if (!font) {
    error = std::string("no font that can draw Chinese was found; install the Debian package ") + kCjkFontPackage;
    return false;
  }
  if (!window_.Open(options.window, error)) return false;
  if (!renderer_.Create(*font, error)) {
    window_.Close();
    return false;
  }
  renderer_.SetSpriteResolver(options.sprites);
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  engine.Service<engine::Screen>().SetSize(w, h);
  sink_ = std::make_unique<EngineScriptSink>(engine, [this](const std::string& f, std::string& e) { return Screenshot(f, e); });
  SDL_StartTextInput();
  lastCounter_ = SDL_GetPerformanceCounter();
  fixedStep_ = options.fixedStep;
  return true;
}

void SdlFrontend::Close() {
  if (!window_.IsOpen()) return;
  renderer_.Destroy();
  window_.Close();
}

void SdlFrontend::PumpEvents() {
  auto& input = engine_->Service<engine::InputSystem>();
  int winW = 1, winH = 1, drawW = 1, drawH = 1;
  SDL_GetWindowSize(window_.Raw(), &winW, &winH);
  window_.DrawableSize(drawW, drawH);
  float sx = static_cast<float>(drawW) / static_cast<float>(std::max(winW, 1));
  float sy = static_cast<float>(drawH) / static_cast<float>(std::max(winH, 1));
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthesised mouse events; the finger events carry them.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.PointerDown(0, static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          input.PointerMove(0, static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.PointerUp(0, static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy);
        break;
      case SDL_FINGERDOWN:
        input.PointerDown(static_cast<int>(e.tfinger.fingerId) + 1, e.tfinger.x * drawW, e.tfinger.y * drawH);
        break;
      case SDL_FINGERMOTION:
        input.PointerMove(static_cast<int>(e.tfinger.fingerId) + 1, e.tfinger.x * drawW, e.tfinger.y * drawH);
        break;
      case SDL_FINGERUP:
        input.PointerUp(static_cast<int>(e.tfinger.fingerId) + 1, e.tfinger.x * drawW, e.tfinger.y * drawH);
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.Back();
        else if (k == SDLK_F11) window_.ToggleFullscreen();
        else if (k == SDLK_BACKSPACE) input.KeyPress("Backspace");
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) input.KeyPress("Return");
        else if (k >= SDLK_a && k <= SDLK_z && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
          input.KeyPress(std::string(1, static_cast<char>('a' + (k - SDLK_a))));
        break;
      }
      case SDL_DROPFILE:
        if (e.drop.file) {
          input.DropFile(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          window_.DrawableSize(drawW, drawH);
          engine_->Service<engine::Screen>().SetSize(drawW, drawH);
        } else if ((e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
                   !paused_) {
          paused_ = true;
          engine_->NotifyPause(true);
        } else if ((e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) &&
                   paused_) {
          paused_ = false;
          engine_->NotifyPause(false);
        }
        break;
      default: break;
    }
  }
}

void SdlFrontend::Draw() {
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  renderer_.Render(*engine_, w, h);
}

bool SdlFrontend::Frame() {
  if (!window_.IsOpen() || closed_ || engine_->QuitRequested()) return false;
  PumpEvents();
  if (closed_) return false;
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  engine_->Tick(fixedStep_ > 0 ? fixedStep_ : dt);
  Draw();
  window_.Swap();
  // Sleep what is left of the frame's budget, also with vsync (which a virtual display
  // may not honour), so a still screen never spins a core.
  int rate = engine_->GetClock().targetFrameRate > 0 ? engine_->GetClock().targetFrameRate : 60;
  double budget = 1.0 / rate;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  return !engine_->QuitRequested();
}

bool SdlFrontend::Screenshot(const std::string& file, std::string& error) {
  if (!window_.IsOpen()) {
    error = "no window is open";
    return false;
  }
  Draw();
  return window_.SavePng(file, error);
}

}  // namespace vk::frontend

namespace vk::frontend {

bool SdlFrontend::DrawAndRead(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) {
  if (!window_.IsOpen()) {
    error = "no window is open";
    return false;
  }
  Draw();
  if (!window_.ReadPixels(rgba, width, height)) {
    error = "the frame cannot be read back";
    return false;
  }
  return true;
}

}  // namespace vk::frontend
