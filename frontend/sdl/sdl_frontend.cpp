#include "sdl/sdl_frontend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/input_system.h"
#include "engine/screen.h"
#include "sdl/font_lookup.h"
#include "sdl/portrait_area.h"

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
  windowShown_ = SDL_GetPerformanceCounter();
  {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    glViewport(0, 0, w, h);
    glClearColor(options.launchColor.r, options.launchColor.g, options.launchColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window_.Show({});
    firstPicture_ = static_cast<double>(SDL_GetPerformanceCounter() - windowShown_) /
                    static_cast<double>(SDL_GetPerformanceFrequency());
  }
  if (!renderer_.Create(*font, error)) {
    window_.Close();
    return false;
  }
  renderer_.SetSpriteResolver(options.sprites);
  renderer_.SetWindowKeepsPicture(window_.ShowsParts());
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  const auto area = PortraitArea::Of(w, h);
  engine.Service<engine::Screen>().SetSize(area.width, area.height);
  sink_ = std::make_unique<EngineScriptSink>(engine, [this](const std::string& f, std::string& e) { return Screenshot(f, e); });
  SDL_StartTextInput();
  lastCounter_ = SDL_GetPerformanceCounter();
  fixedStep_ = options.fixedStep;
  restWhenStill_ = options.restWhenStill && options.fixedStep <= 0;
  return true;
}

void SdlFrontend::Close() {
  if (!window_.IsOpen()) return;
  // The renderer's OpenGL objects are deleted while the window's context still exists.
  renderer_.Destroy();
  window_.Close();
}

namespace {
// A hovering mouse, the pointer crossing the window's edge, a moved window or a device
// plugged in change nothing on screen; everything else the loop hears about might.
bool NeedsFrame(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: return (e.motion.state & SDL_BUTTON_LMASK) != 0;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_HIT_TEST:
        case SDL_WINDOWEVENT_ICCPROF_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: return false;
        default: return true;
      }
    case SDL_KEYMAPCHANGED:
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
    case SDL_CLIPBOARDUPDATE:
    case SDL_SYSWMEVENT: return false;
    default: return true;
  }
}
}  // namespace

bool SdlFrontend::PumpEvents() {
  bool wake = false;
  auto& input = engine_->Service<engine::InputSystem>();
  int winW = 1, winH = 1, drawW = 1, drawH = 1;
  SDL_GetWindowSize(window_.Raw(), &winW, &winH);
  window_.DrawableSize(drawW, drawH);
  float sx = static_cast<float>(drawW) / static_cast<float>(std::max(winW, 1));
  float sy = static_cast<float>(drawH) / static_cast<float>(std::max(winH, 1));
  // The engine's screen is the portrait area; a window's bars lie outside it.
  const float ox = static_cast<float>(PortraitArea::Of(drawW, drawH).x);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (NeedsFrame(e)) wake = true;
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthesised mouse events; the finger events carry them.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.PointerDown(0, static_cast<float>(e.button.x) * sx - ox, static_cast<float>(e.button.y) * sy);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          input.PointerMove(0, static_cast<float>(e.motion.x) * sx - ox, static_cast<float>(e.motion.y) * sy);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.PointerUp(0, static_cast<float>(e.button.x) * sx - ox, static_cast<float>(e.button.y) * sy);
        break;
      case SDL_FINGERDOWN:
        input.PointerDown(static_cast<int>(e.tfinger.fingerId) + 1, e.tfinger.x * drawW - ox, e.tfinger.y * drawH);
        break;
      case SDL_FINGERMOTION:
        input.PointerMove(static_cast<int>(e.tfinger.fingerId) + 1, e.tfinger.x * drawW - ox, e.tfinger.y * drawH);
        break;
      case SDL_FINGERUP:
        input.PointerUp(static_cast<int>(e.tfinger.fingerId) + 1, e.tfinger.x * drawW - ox, e.tfinger.y * drawH);
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.Back();
        else if (k == SDLK_F11) window_.ToggleFullscreen();
        else if (k == SDLK_F12) input.KeyPress("F12");
        else if (k == SDLK_BACKSPACE) input.KeyPress("Backspace");
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) input.KeyPress("Return");
        else if (k >= SDLK_a && k <= SDLK_z && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
          input.KeyPress(std::string(1, static_cast<char>('a' + (k - SDLK_a))));
        break;
      }
      case SDL_TEXTINPUT: {
        // Letters already came as their keys; the rest (digits, signs, what an input
        // method composed) is text for a field that takes it.
        std::string text;
        for (const char* c = e.text.text; *c; ++c)
          if (!std::isalpha(static_cast<unsigned char>(*c))) text += *c;
        if (!text.empty()) input.TextEntry(std::move(text));
        break;
      }
      case SDL_DROPFILE:
        if (e.drop.file) {
          input.DropFile(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          window_.ShowWholeNext();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          window_.DrawableSize(drawW, drawH);
          const auto area = PortraitArea::Of(drawW, drawH);
          engine_->Service<engine::Screen>().SetSize(area.width, area.height);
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
  return wake;
}

void SdlFrontend::Draw() {
  int w = 0, h = 0;
  window_.DrawableSize(w, h);
  const auto area = PortraitArea::Of(w, h);
  renderer_.Render(*engine_, area.width, area.height, area.x, w);
  // A frame drawn only to be read back is shown with the next one.
  const auto& changed = renderer_.ChangedLastFrame();
  unshown_.insert(unshown_.end(), changed.begin(), changed.end());
  if (unshown_.size() > kMostUnshown) unshown_ = MergeRects(std::move(unshown_), 1);
  ++framesDrawn_;
}

double SdlFrontend::RealNow() const {
  double since = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) /
                 static_cast<double>(SDL_GetPerformanceFrequency());
  return engine_->GetClock().realtimeSinceStartup + since;
}

bool SdlFrontend::Rest(double slice) {
  const double until = RealNow() + slice;
  for (;;) {
    const double now = RealNow();
    const double due = engine_->NextFrameDue();
    if (due <= now) return true;
    if (now >= until) return false;
    // Whole milliseconds, rounded up, so the wait never ends just before the due moment.
    const double wait = std::min(due, until) - now;
    const int ms = std::max(1, static_cast<int>(std::ceil(wait * 1000.0)));
    if (SDL_WaitEventTimeout(nullptr, ms) == 1 && PumpEvents()) return true;
  }
}

bool SdlFrontend::Frame() {
  if (!window_.IsOpen() || closed_ || engine_->QuitRequested()) return false;
  int rate = engine_->GetClock().targetFrameRate > 0 ? engine_->GetClock().targetFrameRate : 60;
  double budget = 1.0 / rate;
  bool woken = PumpEvents();
  if (closed_) return false;
  if (restWhenStill_ && !woken && engine_->NextFrameDue() > RealNow() + budget) {
    // What was freed while the screen moved (decoded pictures, finished loads) goes
    // back to the system once it comes to rest, and so do the pictures of screens left a
    // while ago (the loading screen, closed pop-ups), decoded again if they come back.
    const bool dropped =
        renderer_.DropPicturesDrawnBefore(RealNow() - kKeepUnseenPictures) > 0;
    if (!rested_ || dropped) {
      malloc_trim(0);
      framesSinceTrim_ = 0;
    }
    rested_ = true;
    if (!Rest(0.25)) return !closed_;
    if (closed_) return false;
  }
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  if (fixedStep_ > 0) {
    engine_->Tick(fixedStep_);
  } else {
    // Time spent resting had nothing due in it: the clocks pass over it whole, so a
    // timer set for ten seconds fires after ten seconds, not after a clamped frame.
    double skip = rested_ ? std::max(0.0, dt - budget) : 0.0;
    rested_ = false;
    engine_->SkipIdle(skip);
    engine_->Tick(dt - skip);
  }
  Draw();
  window_.Show(unshown_);
  unshown_.clear();
  // A screen that keeps moving never rests: what loading a battle freed goes back to the
  // system every few seconds instead.
  if (++framesSinceTrim_ >= kFramesBetweenTrims) {
    // The screens it left (home under a race) give their pictures back as well.
    renderer_.DropPicturesDrawnBefore(RealNow() - kKeepUnseenPictures);
    malloc_trim(0);
    framesSinceTrim_ = 0;
  }
  if (firstFrame_ < 0)
    firstFrame_ = static_cast<double>(SDL_GetPerformanceCounter() - windowShown_) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
  // Sleep what is left of the frame's budget, also with vsync (which a virtual display
  // may not honour), so a moving screen never spins a core.
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  return !engine_->QuitRequested();
}

bool SdlFrontend::Screenshot(const std::string& file, std::string& error) {
  if (!window_.IsOpen()) {
    error = "no window is open";
    return false;
  }
  // The back buffer's content is undefined after a swap, so the scene is drawn again before it is
  // read. Nothing is swapped here.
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
