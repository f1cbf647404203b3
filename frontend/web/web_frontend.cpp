#include "web/web_frontend.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/input_system.h"
#include "engine/screen.h"
#include "sdl/gl_api.h"
#include "sdl/portrait_area.h"

// Hands the canvas's picture to the page's `pinyinrunScreenshot(file, dataUrl)`, which
// saves it or prints it for a test to keep; answers false when the page has none.
EM_JS(int, pinyinrun_offer_screenshot, (const char* selector, const char* file), {
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas || typeof globalThis.pinyinrunScreenshot !== "function") return 0;
  globalThis.pinyinrunScreenshot(UTF8ToString(file), canvas.toDataURL("image/png"));
  return 1;
});

namespace vk::frontend {

struct WebInput {
  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebFrontend*>(user);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    auto& input = self->engine_->Service<engine::InputSystem>();
    const float x = self->ToScreenX(e->targetX), y = self->ToScreenY(e->targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN: input.PointerDown(0, x, y); break;
      case EMSCRIPTEN_EVENT_MOUSEUP: input.PointerUp(0, x, y); break;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        // A hovering mouse changes nothing on screen.
        if (!(e->buttons & 1) || !input.IsPointerDown(0)) return EM_FALSE;
        input.PointerMove(0, x, y);
        break;
      default: return EM_FALSE;
    }
    self->Wake();
    return EM_TRUE;
  }

  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebFrontend*>(user);
    auto& input = self->engine_->Service<engine::InputSystem>();
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      // Finger ids start at 1, as the desktop's do; 0 is the mouse.
      const int finger = static_cast<int>(t.identifier % 1000) + 1;
      const float x = self->ToScreenX(t.targetX), y = self->ToScreenY(t.targetY);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input.PointerDown(finger, x, y);
      else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) input.PointerMove(finger, x, y);
      else input.PointerUp(finger, x, y);
    }
    self->Wake();
    // Handled here, so the browser neither scrolls, zooms nor sends the taps again as
    // mouse events.
    return EM_TRUE;
  }

  static EM_BOOL Key(int, const EmscriptenKeyboardEvent* e, void* user) {
    auto* self = static_cast<WebFrontend*>(user);
    if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    auto& input = self->engine_->Service<engine::InputSystem>();
    const std::string key = e->key;
    if (key == "Escape" || key == "BrowserBack") input.Back();
    else if (key == "Backspace") input.KeyPress("Backspace");
    else if (key == "Enter") input.KeyPress("Return");
    else if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
      input.KeyPress(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])))));
    else
      return EM_FALSE;
    self->Wake();
    return EM_TRUE;
  }

  static EM_BOOL Resized(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebFrontend*>(user)->Resize();
    return EM_FALSE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebFrontend*>(user)->SetPaused(e->hidden != 0);
    return EM_FALSE;
  }

  static EM_BOOL AnimationFrame(double nowMs, void* user) {
    static_cast<WebFrontend*>(user)->Frame(nowMs);
    return EM_FALSE;  // each frame asks for the next itself
  }

  static void WakeTimer(void* user) {
    auto* self = static_cast<WebFrontend*>(user);
    self->wakeTimer_ = 0;
    self->Wake();
  }
};

bool WebFrontend::Open(engine::Engine& engine, const WebFrontendOptions& options, std::string& error) {
  engine_ = &engine;
  options_ = options;
  const char* canvas = options_.canvasSelector.c_str();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  // Depth lives in the renderer's own frame, as on the desktop.
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  // Kept, so the last picture stays on the canvas while the loop rests.
  attrs.preserveDrawingBuffer = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attrs);
  if (context <= 0) {
    error = "this browser gives no WebGL 2 context";
    return false;
  }
  emscripten_webgl_make_context_current(context);
  Resize();
  if (!renderer_.Create(options_.fontFamily, error)) return false;
  renderer_.SetSpriteResolver(options_.sprites);
  sink_ = std::make_unique<EngineScriptSink>(engine, [this](const std::string& f, std::string& e) { return Screenshot(f, e); });
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, WebInput::Mouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, WebInput::Mouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, WebInput::Mouse);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, WebInput::Touch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, WebInput::Touch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, WebInput::Touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, WebInput::Touch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebInput::Key);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebInput::Resized);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, WebInput::Visibility);
  return true;
}

void WebFrontend::Resize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(options_.canvasSelector.c_str(), &cssW, &cssH);
  pixelRatio_ = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, std::max(1.0, options_.maxPixelRatio));
  drawW_ = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio_)));
  drawH_ = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio_)));
  emscripten_set_canvas_element_size(options_.canvasSelector.c_str(), drawW_, drawH_);
  const auto area = PortraitArea::Of(drawW_, drawH_);
  areaX_ = area.x;
  areaW_ = area.width;
  areaH_ = area.height;
  if (engine_) engine_->Service<engine::Screen>().SetSize(areaW_, areaH_);
  // A resized canvas is blank until drawn again.
  renderer_.RedrawWhole();
  Wake();
}

float WebFrontend::ToScreenX(double cssX) const { return static_cast<float>(cssX * pixelRatio_) - static_cast<float>(areaX_); }
float WebFrontend::ToScreenY(double cssY) const { return static_cast<float>(cssY * pixelRatio_); }

void WebFrontend::SetPaused(bool paused) {
  if (paused == paused_ || !engine_) return;
  paused_ = paused;
  engine_->NotifyPause(paused);
  Wake();
}

void WebFrontend::Run(FrameHook beforeTick, std::function<void()> afterFrame, std::function<void()> onEnd) {
  beforeTick_ = std::move(beforeTick);
  afterFrame_ = std::move(afterFrame);
  onEnd_ = std::move(onEnd);
  RequestFrame();
}

void WebFrontend::RequestFrame() {
  if (frameRequested_ || ended_) return;
  frameRequested_ = true;
  emscripten_request_animation_frame(WebInput::AnimationFrame, this);
}

void WebFrontend::Wake() {
  if (wakeTimer_) {
    emscripten_clear_timeout(wakeTimer_);
    wakeTimer_ = 0;
  }
  RequestFrame();
}

void WebFrontend::Frame(double nowMs) {
  frameRequested_ = false;
  if (ended_) return;
  if (engine_->QuitRequested()) {
    ended_ = true;
    if (onEnd_) onEnd_();
    return;
  }
  const double workStart = emscripten_get_now();
  const double dt = lastMs_ < 0 ? 1.0 / 60 : std::max(0.0, (nowMs - lastMs_) / 1000.0);
  lastMs_ = nowMs;
  if (beforeTick_ && !beforeTick_(framesRun_)) {
    ended_ = true;
    if (onEnd_) onEnd_();
    return;
  }
  if (options_.fixedStep > 0) {
    engine_->Tick(options_.fixedStep);
  } else {
    // Time spent resting had nothing due in it: the clocks pass over it whole.
    const double budget = 1.0 / std::max(1, engine_->GetClock().targetFrameRate);
    const double skip = rested_ ? std::max(0.0, dt - budget) : 0.0;
    rested_ = false;
    engine_->SkipIdle(skip);
    engine_->Tick(dt - skip);
  }
  ++framesRun_;
  Draw();
  if (afterFrame_) afterFrame_();
  // What each frame cost the page (tick and drawing, the last few thousand frames) and
  // how many were drawn: the benchmark and the test of rest read them.
  EM_ASM({
    const frames = Module.frameMs || (Module.frameMs = []);
    frames.push($0);
    if (frames.length > 4000) frames.shift();
    Module.framesDrawn = $1;
    Module.dueIn = $2;
  }, emscripten_get_now() - workStart, static_cast<double>(framesDrawn_), engine_->NextFrameDue() - engine_->GetClock().realtimeSinceStartup);
  const double budget = 1.0 / std::max(1, engine_->GetClock().targetFrameRate);
  const double realNow = engine_->GetClock().realtimeSinceStartup;
  const double due = engine_->NextFrameDue();
  if (options_.restWhenStill && options_.fixedStep <= 0 && due > realNow + budget && !engine_->QuitRequested()) {
    // Nothing moves: no animation frame until input or the next due moment.
    rested_ = true;
    if (std::isfinite(due)) wakeTimer_ = emscripten_set_timeout(WebInput::WakeTimer, (due - realNow) * 1000.0, this);
    return;
  }
  RequestFrame();
}

void WebFrontend::Draw() {
  renderer_.Render(*engine_, areaW_, areaH_, areaX_, drawW_);
  ++framesDrawn_;
}

bool WebFrontend::Screenshot(const std::string& file, std::string& error) {
  Draw();
  if (!pinyinrun_offer_screenshot(options_.canvasSelector.c_str(), file.c_str())) {
    error = "the page keeps no screenshots (it has no pinyinrunScreenshot function)";
    return false;
  }
  return true;
}

}  // namespace vk::frontend
